"""Exact section properties of rolled and bent profiles from their outline.

Dimensions in cm. Each shape is built as a sharp polygon whose corners are
rounded with the standard's radii (tangent arcs, finely divided), and its area,
centroid and second moments come from the boundary integrals.
"""
import math

ARC_STEPS = 4000


def filleted_outline(vertices, radii):
    """Sharp polygon (counter-clockwise) with each vertex i rounded by radii[i]
    (0 = sharp). Returns a dense point list."""
    n = len(vertices)
    pts = []
    for i in range(n):
        vx, vy = vertices[i]
        rad = radii[i]
        if rad <= 0:
            pts.append((vx, vy))
            continue
        px, py = vertices[i - 1]
        nx, ny = vertices[(i + 1) % n]
        a = (px - vx, py - vy)
        b = (nx - vx, ny - vy)
        la = math.hypot(*a); lb = math.hypot(*b)
        ua = (a[0] / la, a[1] / la); ub = (b[0] / lb, b[1] / lb)
        phi = math.acos(max(-1.0, min(1.0, ua[0] * ub[0] + ua[1] * ub[1])))
        d = rad / math.tan(phi / 2)
        if d > la + 1e-12 or d > lb + 1e-12:
            raise ValueError("fillet does not fit at vertex %d" % i)
        t1 = (vx + ua[0] * d, vy + ua[1] * d)
        t2 = (vx + ub[0] * d, vy + ub[1] * d)
        bis = (ua[0] + ub[0], ua[1] + ub[1]); lbis = math.hypot(*bis)
        h = rad / math.sin(phi / 2)
        c = (vx + bis[0] / lbis * h, vy + bis[1] / lbis * h)
        a1 = math.atan2(t1[1] - c[1], t1[0] - c[0])
        a2 = math.atan2(t2[1] - c[1], t2[0] - c[0])
        sweep = a2 - a1
        while sweep > math.pi: sweep -= 2 * math.pi
        while sweep < -math.pi: sweep += 2 * math.pi
        for k in range(ARC_STEPS + 1):
            ang = a1 + sweep * k / ARC_STEPS
            pts.append((c[0] + rad * math.cos(ang), c[1] + rad * math.sin(ang)))
    return pts


def loop_integrals(pts):
    """Area, first and second moments (about the origin) of a closed polygon;
    negative for clockwise loops."""
    A = Sx = Sy = Ixx = Iyy = 0.0
    n = len(pts)
    for i in range(n):
        x0, y0 = pts[i]; x1, y1 = pts[(i + 1) % n]
        c = x0 * y1 - x1 * y0
        A += c
        Sx += (x0 + x1) * c
        Sy += (y0 + y1) * c
        Ixx += (y0 * y0 + y0 * y1 + y1 * y1) * c   # integral y^2
        Iyy += (x0 * x0 + x0 * x1 + x1 * x1) * c   # integral x^2
    return A / 2, Sx / 6, Sy / 6, Ixx / 12, Iyy / 12


class Props:
    """Area, centroid and central second moments (Ix about the horizontal axis)."""
    def __init__(self, loops):
        A = Sx = Sy = Ixx = Iyy = 0.0
        xmin = ymin = float('inf'); xmax = ymax = float('-inf')
        for pts in loops:
            a, sx, sy, ixx, iyy = loop_integrals(pts)
            A += a; Sx += sx; Sy += sy; Ixx += ixx; Iyy += iyy
            for x, y in pts:
                xmin = min(xmin, x); xmax = max(xmax, x); ymin = min(ymin, y); ymax = max(ymax, y)
        self.A = A
        self.xc = Sx / A
        self.yc = Sy / A
        self.Ix = Ixx - A * self.yc ** 2
        self.Iy = Iyy - A * self.xc ** 2
        self.xmin, self.xmax, self.ymin, self.ymax = xmin, xmax, ymin, ymax

    def Wx(self):
        return self.Ix / max(self.ymax - self.yc, self.yc - self.ymin)

    def Wy(self):
        return self.Iy / max(self.xmax - self.xc, self.xc - self.xmin)


def angle(H, B, t, R, r):
    """Angle: long leg H along y, short leg B along x, backs on the axes."""
    v = [(0, 0), (B, 0), (B, t), (t, t), (t, H), (0, H)]
    rr = [0, 0, r, R, r, 0]
    return Props([filleted_outline(v, rr)])


def channel(h, b, s, t, R, r, slope=0.0):
    """Hot-rolled channel, back of web on x = 0; flange thickness t at the middle
    of the outstand; inner flange faces sloped by `slope` (rise over run)."""
    xm = s + (b - s) / 2
    def inner_y(x):  # bottom flange inner face
        return t + slope * (xm - x)
    v = [(0, 0), (b, 0), (b, inner_y(b)), (s, inner_y(s)),
         (s, h - inner_y(s)), (b, h - inner_y(b)), (b, h), (0, h)]
    rr = [0, 0, r, R, R, r, 0, 0]
    return Props([filleted_outline(v, rr)])


def ibeam(h, b, s, t, R, r=0.0, slope=0.0):
    """I-beam centred on x = 0; flange thickness t at the middle of the outstand."""
    xm = s / 2 + (b - s) / 4
    def inner_y(x):
        return t + slope * (xm - abs(x))
    hb, hs = b / 2, s / 2
    v = [(-hb, 0), (hb, 0), (hb, inner_y(hb)), (hs, inner_y(hs)),
         (hs, h - inner_y(hs)), (hb, h - inner_y(hb)), (hb, h), (-hb, h),
         (-hb, h - inner_y(hb)), (-hs, h - inner_y(hs)), (-hs, inner_y(hs)), (-hb, inner_y(hb))]
    rr = [0, 0, r, R, R, r, 0, 0, r, R, R, r]
    return Props([filleted_outline(v, rr)])


def bent_channel(h, b, s, R):
    """Bent channel of constant thickness s, inner bend radius R."""
    v = [(0, 0), (b, 0), (b, s), (s, s), (s, h - s), (b, h - s), (b, h), (0, h)]
    rr = [R + s, 0, 0, R, R, 0, 0, R + s]
    return Props([filleted_outline(v, rr)])


def box(h, b, t, r_in, r_out):
    """Rectangular tube, height h along y, width b along x."""
    outer = filleted_outline([(0, 0), (b, 0), (b, h), (0, h)], [r_out] * 4)
    inner = filleted_outline([(t, t), (t, h - t), (b - t, h - t), (b - t, t)], [r_in] * 4)
    return Props([outer, inner])


def round_tube(D, s):
    d = D - 2 * s
    A = math.pi * (D * D - d * d) / 4
    J = math.pi * (D ** 4 - d ** 4) / 64
    return A, J
