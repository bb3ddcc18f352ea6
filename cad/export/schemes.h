// The force scheme and the geometry scheme of a reported truss, drawn into a
// drawing's model space: the dispatchers by truss type and the procedures of
// each type.
#pragma once

#include "cadmodel.h"
#include "engine.h"

namespace pellidor {

// Draw the scheme of Input's truss type; an unknown type is reported under
// "Norvex's error", and so is any error that reaches them.
void DrawForceScheme(const TrussInput& Input, const TrussResult& Result,
                     const ObjRef<AcadModelSpace>& ModelSpace);
void DrawGeometryScheme(const TrussInput& Input, const TrussResult& Result,
                        const SectionSet& Sections, const ObjRef<AcadModelSpace>& ModelSpace);

// The procedures per truss type. Each reports its first run-time error under
// "AutoCAD Export" and keeps what it drew until then. Types without a
// drawing of their own draw nothing.
using ForceSchemeProc = void (*)(const TrussInput&, const TrussResult&,
                                 const ObjRef<AcadModelSpace>&);
using GeometrySchemeProc = void (*)(const TrussInput&, const TrussResult&, const SectionSet&,
                                    const ObjRef<AcadModelSpace>&);

void DrawForceScheme1(const TrussInput&, const TrussResult&, const ObjRef<AcadModelSpace>&);
void DrawGeometryScheme1(const TrussInput&, const TrussResult&, const SectionSet&,
                         const ObjRef<AcadModelSpace>&);
void DrawForceScheme2(const TrussInput&, const TrussResult&, const ObjRef<AcadModelSpace>&);
void DrawGeometryScheme2(const TrussInput&, const TrussResult&, const SectionSet&,
                         const ObjRef<AcadModelSpace>&);
void DrawForceScheme3(const TrussInput&, const TrussResult&, const ObjRef<AcadModelSpace>&);
void DrawGeometryScheme3(const TrussInput&, const TrussResult&, const SectionSet&,
                         const ObjRef<AcadModelSpace>&);
// Type 4 refuses a panel count that is odd or below 4 (no such truss): the
// run-time error "Invalid procedure call or argument", nothing drawn.
void DrawForceScheme4(const TrussInput&, const TrussResult&, const ObjRef<AcadModelSpace>&);
void DrawGeometryScheme4(const TrussInput&, const TrussResult&, const SectionSet&,
                         const ObjRef<AcadModelSpace>&);

} // namespace pellidor
