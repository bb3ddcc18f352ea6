// The DXF reader: the file's groups, sections and records, built into a new
// drawing through the same walks the writer writes them with.
#include "dxfreader.h"

#include "cadmodel.h"
#include "dxfrecords.h"
#include "files.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <span>

namespace pellidor {

namespace {

// Upper bound on a file to read: 64 × 2^20 bytes. readDxfDrawing refuses a larger file before
// reading it, and passes the same bound to readWhole as the most it reads.
constexpr std::uintmax_t kMaxDrawingBytes = 64u << 20;
// The only $ACADVER value the header may carry. A header without the variable is refused too.
constexpr std::string_view kRelease = "AC1015";
// The only $DWGCODEPAGE accepted when the header names one. A header without the variable is read
// anyway.
constexpr std::string_view kCodePage = "ANSI_1251";

// One group of the file: its code, its value and the line of its code.
struct Tag {
    int code;
    // A view into the file's bytes, without the line break or a trailing carriage return. It stays
    // valid only while the bytes given to the builder live.
    std::string_view value;
    // The 1-based line of the group's code. The value is on the line after it, and refusals report
    // this line.
    std::size_t line;
};

// Strips only spaces, not tabs, at both ends; for example "  SECTION " gives "SECTION". Names,
// handles and numbers are compared through it, while text fields keep their spaces.
std::string_view word(std::string_view value)
{
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ')
        value.remove_suffix(1);
    return value;
}

// For example, a group with code 0 and value " EOF" matches (0, "EOF").
bool isTag(const Tag& tag, int code, std::string_view value)
{
    return tag.code == code && word(tag.value) == value;
}

// A record: the groups after its "0" group, which names its type.
struct Record {
    // The trimmed value of the record's 0 group, for example "LINE".
    std::string_view type;
    std::size_t line;
    // The groups after the 0 group, up to the next 0 group or the section's end; the 0 group
    // itself is not among them.
    std::span<const Tag> tags;
};

// The file as it fails to read: where and why.
class Refusal {
public:
    explicit Refusal(std::string name) : name_(std::move(name)) {}
    [[noreturn]] void at(std::size_t line, const std::string& reason) const
    {
        const RunError base = cadError(CadErr::BadDrawingFile);
        std::string text = base.description() + ": " + name_;
        if (line > 0)
            text += ", line " + std::to_string(line);
        throw RunError(base.number(), text + ": " + reason);
    }

private:
    std::string name_;
};

// Reads the fields of a record as the walks of dxfrecords.h visit them.
class TagReader {
public:
    // Keeps a reference to the refusal, so the refusal must outlive the reader; the builder's
    // member does. The record is copied for messages.
    TagReader(const Refusal& refuse, const Record& record) : refuse_(refuse), record_(record) {}
    virtual ~TagReader() = default;

    // The walk's record names, subclass markers and fixed groups are not compared with the file
    // here. Groups of those codes are simply left unread.
    void start(std::string_view) {}
    void marker(std::string_view) {}
    template <class T>
    void constant(int, T)
    {
    }
    // An optional field counts as present exactly when an unread group of its code is left; the
    // default the walk passes is not used.
    bool present(int code, bool) { return has(code); }
    // How many more groups of the code the walk should read for a repeated field. Each reader
    // counts in its own way.
    virtual std::size_t repeat(int code, std::size_t) = 0;

    // The raw value, not its trimmed word, goes to textOfDxfString, so leading and trailing spaces
    // of a text survive.
    void text(int code, std::string& value) { value = textOfDxfString(take(code).value); }
    // The whole trimmed value must parse as hexadecimal. For example "1F" gives 31, while an empty
    // value, "1G" or a value beyond Handle's range is refused at the group's line.
    void handle(int code, Handle& h)
    {
        const Tag& tag = take(code);
        const std::string_view digits = word(tag.value);
        unsigned long long value = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
            value > std::numeric_limits<Handle>::max())
            refuse_.at(tag.line, "a handle was expected");
        h = static_cast<Handle>(value);
    }
    void real(int code, double& value) { value = number(take(code)); }
    void degrees(int code, double& radians) { radians = number(take(code)) / dxf::kDegreesPerRadian; }
    // Goes through a wider whole number first so that a value outside int's range is refused
    // instead of wrapping.
    void integer(int code, int& value)
    {
        const Tag& tag = take(code);
        const auto whole = wholeOfDxfValue(tag.value);
        if (!whole || *whole < std::numeric_limits<int>::min() ||
            *whole > std::numeric_limits<int>::max())
            refuse_.at(tag.line, "a whole number was expected");
        value = static_cast<int>(*whole);
    }
    // x comes from the code, y from code+10 and the optional z from code+20, defaulting to 0. For
    // example, code 10 reads groups 10, 20 and 30. A missing y is refused by take.
    void point(int code, Point3& p)
    {
        p.x = number(take(code));
        p.y = number(take(code + 10));
        p.z = has(code + 20) ? number(take(code + 20)) : 0.0;
    }
    // Two hexadecimal digits per byte; for example "0A1F" gives the bytes 0x0A and 0x1F, and an
    // empty value gives no bytes. An odd digit count or a non-hexadecimal pair is refused. The
    // bytes are cleared first, so they hold only this group.
    void binary(int code, Bytes& bytes)
    {
        const Tag& tag = take(code);
        const std::string_view digits = word(tag.value);
        if (digits.size() % 2 != 0)
            refuse_.at(tag.line, "binary data was expected");
        bytes.clear();
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            unsigned value = 0;
            const auto [end, ec] = std::from_chars(digits.data() + i, digits.data() + i + 2, value, 16);
            if (ec != std::errc() || end != digits.data() + i + 2)
                refuse_.at(tag.line, "binary data was expected");
            bytes.push_back(static_cast<unsigned char>(value));
        }
    }
    // Refuses at the record's line, naming its type and the group code.
    [[noreturn]] void unknown(int code)
    {
        refuse_.at(record_.line, std::string(record_.type) + " holds the group " +
                                     std::to_string(code) + ", which the program cannot keep");
    }

protected:
    // The next group of that code, taken; none when there is none.
    virtual const Tag* next(int code) = 0;
    // Tells whether an unread group of the code remains, without taking it.
    virtual bool has(int code) const = 0;

    // A required group. When it is absent the refusal uses the record's line, since there is no
    // group line to report.
    const Tag& take(int code)
    {
        const Tag* tag = next(code);
        if (!tag)
            refuse_.at(record_.line, std::string(record_.type) + " without the group " +
                                         std::to_string(code));
        return *tag;
    }
    // A value that numberOfDxfValue cannot read is refused at the group's own line.
    double number(const Tag& tag) const
    {
        const auto value = numberOfDxfValue(tag.value);
        if (!value)
            refuse_.at(tag.line, "a number was expected");
        return *value;
    }

    const Refusal& refuse_;
    Record record_;
};

// A record's fields in any order: each is the first group of its code not
// read yet.
class FieldReader final : public TagReader {
public:
    // One taken flag per group, all false at the start.
    FieldReader(const Refusal& refuse, const Record& record, std::span<const Tag> tags)
        : TagReader(refuse, record), tags_(tags), taken_(tags.size(), false)
    {
    }
    // Counts unread groups of the code anywhere in the record, not only adjacent ones. For
    // example, with the unread codes 3, 330, 3, repeat(3) is 2.
    std::size_t repeat(int code, std::size_t) override
    {
        std::size_t n = 0;
        for (std::size_t i = 0; i < tags_.size(); ++i)
            n += !taken_[i] && tags_[i].code == code;
        return n;
    }

protected:
    // Takes the earliest unread group of the code and marks it, so the next call for that code
    // gets the following one. Repeated fields therefore read in file order even when other codes
    // lie between them.
    const Tag* next(int code) override
    {
        for (std::size_t i = 0; i < tags_.size(); ++i)
            if (!taken_[i] && tags_[i].code == code) {
                taken_[i] = true;
                return &tags_[i];
            }
        return nullptr;
    }
    bool has(int code) const override
    {
        for (std::size_t i = 0; i < tags_.size(); ++i)
            if (!taken_[i] && tags_[i].code == code)
                return true;
        return false;
    }

private:
    std::span<const Tag> tags_;
    std::vector<bool> taken_;
};

// Items in their order: extended data and the data of an XRecord.
class ItemReader final : public TagReader {
public:
    ItemReader(const Refusal& refuse, const Record& record, std::span<const Tag> tags)
        : TagReader(refuse, record), tags_(tags)
    {
    }
    bool atEnd() const { return at_ >= tags_.size(); }
    // The precondition is !atEnd(); otherwise the index runs past the span.
    int nextCode() const { return tags_[at_].code; }
    // Counts only the run of same-code groups that starts at the current position. For example,
    // with the items 1000, 1000, 1070 ahead, repeat(1000) is 2.
    std::size_t repeat(int code, std::size_t) override
    {
        std::size_t n = 0;
        while (at_ + n < tags_.size() && tags_[at_ + n].code == code)
            ++n;
        return n;
    }

protected:
    // Takes the current group only when its code matches, so items must be read strictly in order.
    // A mismatch yields null, which take refuses.
    const Tag* next(int code) override { return has(code) ? &tags_[at_++] : nullptr; }
    bool has(int code) const override { return !atEnd() && tags_[at_].code == code; }

private:
    std::span<const Tag> tags_;
    std::size_t at_ = 0;
};

// Finds a group of the code whose trimmed value equals value; an empty value matches any. When
// none matches it returns tags.size(), so callers can pass the result straight to first() or
// subspan().
std::size_t firstOf(std::span<const Tag> tags, int code, std::string_view value = {})
{
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i].code == code && (value.empty() || word(tags[i].value) == value))
            return i;
    return tags.size();
}

} // namespace

// Builds a drawing from a file's bytes; a friend of the drawing's classes so
// that every object keeps the handle the file gives it.
class DxfDrawingBuilder {
public:
    // refuse_ is declared before name_, so it copies the name parameter before name_ moves it out.
    // Reordering those two member declarations would leave refusals without a file name. bytes_ is
    // only a view, so the caller keeps the bytes alive through build.
    DxfDrawingBuilder(std::string_view bytes, std::string name, std::weak_ptr<AcadApplication> app,
                      std::shared_ptr<FaultPlan> faults)
        : bytes_(bytes), refuse_(name), name_(std::move(name)), app_(std::move(app)),
          faults_(std::move(faults))
    {
    }

    // The order matters. The spare handles are fixed before any record is read, and tables come
    // before entities because texts and dimensions look their styles up by name. HEADER and TABLES
    // are required, while ENTITIES and OBJECTS may be absent. The path is set last, once nothing
    // can be refused.
    std::shared_ptr<AcadDocument> build(const std::string& path)
    {
        parseTags();
        splitSections();
        doc_ = AcadDocument::createEmpty(app_, faults_, name_);
        header(section("HEADER"));
        // Objects the model makes on its own start one past the largest 5 or 105 handle anywhere
        // in the file, so they never take a handle that a later record claims.
        spareHandle_ = largestHandle() + 1;
        // Table records are read in file order, so a STYLE must come before any DIMSTYLE that
        // refers to it.
        for (const Record& r : records(section("TABLES")))
            building(r, [&] { tableRecord(r); });
        for (const Record& r : records(section("ENTITIES", false)))
            building(r, [&] { entity(r); });
        objects(section("OBJECTS", false));
        finish();
        doc_->path_ = path;
        return doc_;
    }

private:
    // ---- Groups, sections, records -----------------------------------------

    void parseTags()
    {
        // at is the offset of the next unread line, and line is that line's 1-based number.
        std::size_t at = 0, line = 1;
        // Returns false once the bytes are used up. A line ends at '\n' or at the end of the
        // bytes, and one trailing '\r' is dropped, so CRLF and LF files read alike.
        const auto nextLine = [&](std::string_view& out) {
            if (at >= bytes_.size())
                return false;
            std::size_t end = bytes_.find('\n', at);
            if (end == std::string_view::npos)
                end = bytes_.size();
            out = bytes_.substr(at, end - at);
            if (!out.empty() && out.back() == '\r')
                out.remove_suffix(1);
            at = end + 1;
            return true;
        };
        std::string_view codeLine, valueLine;
        while (nextLine(codeLine)) {
            const std::size_t codeAt = line;
            // Each group spans two lines, its code and its value.
            line += 2;
            if (!nextLine(valueLine))
                refuse_.at(codeAt, "the group has no value");
            const auto code = wholeOfDxfValue(codeLine);
            // A code that is not a whole number, or that lies outside -5 to 1071 (for example
            // "abc" or "2000"), is refused.
            if (!code || *code < -5 || *code > 1071)
                refuse_.at(codeAt, "a group code was expected");
            tags_.push_back({static_cast<int>(*code), valueLine, codeAt});
            // Reading stops at the first 0/EOF group, and whatever follows it is never looked at.
            if (isTag(tags_.back(), 0, "EOF"))
                return;
        }
        // Reached only when the bytes end before a 0/EOF group.
        refuse_.at(line, "the file ends before its end mark (EOF)");
    }

    void splitSections()
    {
        // tags_ always ends with 0/EOF here, and that bounds every index. The outer loop stops at
        // it, so all[i + 1] exists whenever all[i] is not EOF, and the inner loop stops there at
        // the latest.
        const std::span<const Tag> all(tags_);
        std::size_t i = 0;
        while (!isTag(all[i], 0, "EOF")) {
            if (!isTag(all[i], 0, "SECTION") || all[i + 1].code != 2)
                refuse_.at(all[i].line, "a section was expected");
            const std::string name(word(all[i + 1].value));
            std::size_t end = i + 2;
            while (!isTag(all[end], 0, "ENDSEC")) {
                // A new SECTION or the EOF before this section's ENDSEC is refused at the
                // section's opening line.
                if (isTag(all[end], 0, "SECTION") || isTag(all[end], 0, "EOF"))
                    refuse_.at(all[i].line, "the section " + name + " has no end");
                ++end;
            }
            // The span leaves out SECTION, the name and ENDSEC. For example, SECTION at 0, its
            // name at 1 and ENDSEC at 5 give groups 2 to 4. A repeated section name keeps the
            // later section.
            sections_[name] = all.subspan(i + 2, end - i - 2);
            i = end + 1;
        }
    }

    std::span<const Tag> section(const std::string& name, bool required = true) const
    {
        const auto found = sections_.find(name);
        if (found == sections_.end()) {
            if (required)
                refuse_.at(0, "the file has no " + name + " section");
            return {};
        }
        return found->second;
    }

    // Every record must begin with a 0 group. For example, the codes 0 LINE, 8, 10, 0 TEXT give
    // two records: LINE with groups 8 and 10, then TEXT. A section that begins with any other code
    // is refused.
    std::vector<Record> records(std::span<const Tag> tags) const
    {
        std::vector<Record> list;
        for (std::size_t i = 0; i < tags.size();) {
            if (tags[i].code != 0)
                refuse_.at(tags[i].line, "a record was expected");
            std::size_t end = i + 1;
            while (end < tags.size() && tags[end].code != 0)
                ++end;
            list.push_back({word(tags[i].value), tags[i].line, tags.subspan(i + 1, end - i - 1)});
            i = end;
        }
        return list;
    }

    // Reads a record's fields through its walk.
    template <class R>
    R read(const Record& r, std::span<const Tag> fields) const
    {
        // The record starts default-built, so fields the walk finds absent keep their defaults.
        R record;
        FieldReader reader(refuse_, r, fields);
        dxf::walk(reader, record);
        return record;
    }

    // What the model refuses in a record is the file's fault.
    template <class Build>
    void building(const Record& r, Build build) const
    {
        // A refusal already carries its own line, so it passes through unchanged. Any other
        // RunError from the model, such as InvalidArgument, is reported at this record's line with
        // its type. Exceptions of other types pass through untouched.
        try {
            build();
        } catch (const RunError& error) {
            if (error.number() == cadError(CadErr::BadDrawingFile).number())
                throw;
            refuse_.at(r.line, std::string(r.type) + ": " + error.description());
        }
    }

    // ---- Handles ------------------------------------------------------------

    Handle largestHandle() const
    {
        // Scans groups 5 and 105 in every section. from_chars leaves value at 0 when no digit
        // parses, and a value such as "1AG" counts by its leading "1A". Values above 0xFFFFFFF0
        // count as 0xFFFFFFF0. tags_ does not change after parseTags, so the call in finish gives
        // the same result as the one in build.
        Handle largest = 0;
        for (const Tag& tag : tags_) {
            if (tag.code != 5 && tag.code != 105)
                continue;
            unsigned long long value = 0;
            const std::string_view digits = word(tag.value);
            std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
            largest = std::max<Handle>(largest, static_cast<Handle>(
                                                    std::min<unsigned long long>(value, 0xFFFFFFF0u)));
        }
        return largest;
    }

    // A handle the drawing keeps: given once, never 0.
    Handle claim(Handle h, const Record& r)
    {
        // A handle of 0, or one already in claimed_, is refused.
        if (h == 0 || !claimed_.insert(h).second)
            refuse_.at(r.line, std::string(r.type) + " with a handle used twice or 0");
        return h;
    }

    // Objects the model makes on its own (registered applications, the
    // template's records) take handles above all of the file's.
    template <class Make>
    void withSpareHandles(Make make)
    {
        // The model numbers what make() creates from spareHandle_ on, and afterwards the advanced
        // counter is kept. The next batch then continues above the last one.
        doc_->nextHandle_ = spareHandle_;
        make();
        spareHandle_ = doc_->nextHandle_;
    }

    // ---- Header and tables --------------------------------------------------

    void header(std::span<const Tag> tags)
    {
        // Collects the groups under each $variable name. Groups before the first 9 group are
        // ignored, and a repeated variable appends its groups to the earlier ones.
        std::map<std::string_view, std::vector<Tag>> variables;
        std::vector<Tag>* current = nullptr;
        for (const Tag& tag : tags) {
            if (tag.code == 9)
                current = &variables[word(tag.value)];
            else if (current)
                current->push_back(tag);
        }
        // The first group of the code under the variable, or none when the variable or the code is
        // missing.
        const auto value = [&](std::string_view name, int code) -> std::optional<Tag> {
            const auto found = variables.find(name);
            if (found == variables.end())
                return std::nullopt;
            for (const Tag& tag : found->second)
                if (tag.code == code)
                    return tag;
            return std::nullopt;
        };
        const auto release = value("$ACADVER", 1);
        if (!release || word(release->value) != kRelease)
            refuse_.at(release ? release->line : 0,
                       "only drawings of release 2000 (AC1015) can be read");
        if (const auto codePage = value("$DWGCODEPAGE", 3); codePage && word(codePage->value) != kCodePage)
            refuse_.at(codePage->line, "only drawings in the code page ANSI_1251 can be read");
        const auto text = [&](std::string_view name, int code) {
            const auto tag = value(name, code);
            return tag ? textOfDxfString(tag->value) : std::string();
        };
        // A missing variable leaves the name empty. finish then falls back to the default record
        // when no record has that name.
        currentLayer_ = text("$CLAYER", 8);
        currentTextStyle_ = text("$TEXTSTYLE", 7);
        currentDimStyle_ = text("$DIMSTYLE", 2);
        arrowBlock_ = text("$DIMBLK", 1);
    }

    // A record of a table: a name of its own and the file's handle.
    template <class T>
    std::shared_ptr<T> addRecord(SymbolTable<T>& table, const dxf::TableRecordHead& head,
                                 const Record& r)
    {
        // A name that isSymbolName rejects, or a name already in the same table, is refused.
        if (!isValidSymbolName(head.name))
            refuse_.at(r.line, std::string(r.type) + " with the name \"" + head.name +
                                   "\", which no record may have");
        if (table.find(head.name))
            refuse_.at(r.line, std::string(r.type) + " \"" + head.name + "\" twice");
        // The handle is claimed and set as the drawing's next handle just before Add, so the
        // record Add makes is numbered with the file's handle.
        doc_->nextHandle_ = claim(head.handle, r);
        return table.Add(head.name).shared();
    }

    void tableRecord(const Record& r)
    {
        if (r.type == "LTYPE") {
            addRecord(doc_->linetypes_, read<dxf::LinetypeRecord>(r, r.tags).head, r);
        } else if (r.type == "LAYER") {
            const auto rec = read<dxf::LayerRecord>(r, r.tags);
            const auto layer = addRecord(doc_->layers_, rec.head, r);
            layer->setFreeze((rec.head.flags & dxf::kLayerFrozen) != 0);
            // A negative color number marks an off layer in DXF.
            layer->setLayerOn(rec.color >= 0);
            layer->setLinetype(rec.linetype);
            layer->setLineweight(rec.lineweight);
            layer->setLock((rec.head.flags & dxf::kLayerLocked) != 0);
            layer->setPlottable(rec.plot != 0);
        } else if (r.type == "STYLE") {
            const auto rec = read<dxf::StyleRecord>(r, r.tags);
            const auto style = addRecord(doc_->textStyles_, rec.head, r);
            style->setObliqueAngle(rec.oblique);
            style->setWidth(rec.width);
            // Maps each style's handle to its name for DIMSTYLE records and dimension overrides,
            // which refer to styles by handle.
            styleNames_[rec.head.handle] = style->Name();
        } else if (r.type == "APPID") {
            addRecord(doc_->appIds_, read<dxf::AppIdRecord>(r, r.tags).head, r);
        } else if (r.type == "DIMSTYLE") {
            auto rec = read<dxf::DimStyleRecord>(r, r.tags);
            // Without a text-style handle the dimension style uses "Standard".
            rec.values.textStyle = rec.hasTextStyle ? styleName(rec.textStyle, r) : "Standard";
            addRecord(doc_->dimStyles_, rec.head, r)->values() = rec.values;
        }
        // The other tables (viewports, views, block records ...) the writer
        // makes anew from the drawing.
    }

    const std::string& styleName(Handle h, const Record& r) const
    {
        const auto found = styleNames_.find(h);
        if (found == styleNames_.end())
            refuse_.at(r.line, std::string(r.type) + " names a text style the file does not have");
        return found->second;
    }

    // ---- Entities -----------------------------------------------------------

    void entity(const Record& r)
    {
        // Extended data starts at the first 1001 group, and the fields are everything before it.
        // Without a 1001 group, xdataAt is the size, so the fields are the whole record and the
        // extended data is empty.
        const std::size_t xdataAt = firstOf(r.tags, 1001);
        const auto fields = r.tags.first(xdataAt);
        // Read before the entity is made, so that dimension can take its ACAD style overrides out
        // of it before the rest is set.
        std::vector<XDataGroup> xdata = readXData(r, r.tags.subspan(xdataAt));
        std::shared_ptr<AcadEntity> made;
        if (r.type == "LINE") {
            const auto rec = read<dxf::LineRecord>(r, fields);
            made = std::make_shared<AcadLine>(doc_, claim(rec.head.handle, r), rec.head.layer,
                                              rec.start, rec.end);
        } else if (r.type == "TEXT") {
            made = text(r, read<dxf::TextRecord>(r, fields));
        } else if (r.type == "DIMENSION") {
            made = dimension(r, read<dxf::DimensionRecord>(r, fields), xdata);
        } else {
            // Only LINE, TEXT and DIMENSION are kept. Because this branch always throws, made is
            // non-null below.
            refuse_.at(r.line, "the drawing holds a " + std::string(r.type) +
                                   ", which the program cannot keep");
        }
        setXData(*made, xdata);
        doc_->entities_.push_back(made);
        // Kept at the same index as the entity in entities_, so finish can report the record's
        // line for a missing layer.
        entityLines_.push_back(r.line);
    }

    std::shared_ptr<AcadText> text(const Record& r, const dxf::TextRecord& rec)
    {
        // The style is looked up by name and must already be in the drawing.
        const auto style = doc_->textStyles_.find(rec.style);
        if (!style)
            refuse_.at(r.line, "TEXT in the text style \"" + rec.style + "\", which the file lacks");
        // alignmentOfGroups gives a negative value for a combination it does not accept. That
        // case, or a height that is not above 0 (NaN included), raises InvalidArgument, which
        // building reports at this record's line.
        const int alignment = dxf::alignmentOfGroups(rec.horizontal, rec.vertical);
        if (alignment < 0 || !(rec.height > 0))
            raiseCad(CadErr::InvalidArgument);
        auto made = std::make_shared<AcadText>(doc_, claim(rec.head.handle, r), rec.head.layer,
                                               rec.text, rec.insertion, rec.height, *style);
        made->alignment_ = alignment;
        made->rotation_ = rec.rotation;
        // Without an alignment point the text aligns on its insertion point.
        made->alignmentPoint_ = rec.hasAlignmentPoint ? rec.alignmentPoint : rec.insertion;
        made->widthFactor_ = rec.widthFactor;
        made->oblique_ = rec.oblique;
        return made;
    }

    std::shared_ptr<AcadDimRotated> dimension(const Record& r, const dxf::DimensionRecord& rec,
                                              std::vector<XDataGroup>& xdata)
    {
        // Only a DIMENSION type whose low four bits are 0 is read; higher flag bits are allowed.
        if ((rec.type & 0x0F) != 0)
            refuse_.at(r.line, "only rotated linear dimensions can be read");
        const auto style = doc_->dimStyles_.find(rec.style);
        if (!style)
            refuse_.at(r.line, "DIMENSION in the style \"" + rec.style + "\", which the file lacks");
        auto made = std::make_shared<AcadDimRotated>(doc_, claim(rec.head.handle, r), rec.head.layer,
                                                     rec.ext1, rec.ext2, rec.definitionPoint,
                                                     rec.rotation, style->Name());
        // The ACAD group, matched through sameName, holds the dimension's style overrides.
        const auto acad = std::find_if(xdata.begin(), xdata.end(), [](const XDataGroup& g) {
            return sameName(g.application, "ACAD");
        });
        if (acad == xdata.end())
            return made;
        // Style handles among the items are turned into names through styleName, which refuses a
        // handle with no text style.
        const DimOverrides o = dxf::takeDimensionStyleItems(
            acad->items, [&](Handle h) { return styleName(h, r); });
        // Once the ACAD group has no items left it is dropped, so it is not set again as extended
        // data.
        if (acad->items.empty())
            xdata.erase(acad);
        // Only the overrides found are applied; everything else follows the dimension style.
        if (o.textStyle) made->setTextStyle(*o.textStyle);
        if (o.arrow) made->setArrowheadSize(*o.arrow);
        if (o.gap) made->setTextGap(*o.gap);
        if (o.textHeight) made->setTextHeight(*o.textHeight);
        if (o.scale) made->setScaleFactor(*o.scale);
        if (o.textInsideHorizontal) made->setTextInsideAlign(*o.textInsideHorizontal != 0);
        if (o.textInside) made->setTextInside(*o.textInside != 0);
        if (o.decimals) made->setPrimaryUnitsPrecision(*o.decimals);
        return made;
    }

    std::vector<XDataGroup> readXData(const Record& r, std::span<const Tag> tags) const
    {
        std::vector<XDataGroup> groups;
        ItemReader reader(refuse_, r, tags);
        while (!reader.atEnd()) {
            // The next group's code sets the item's code, and xdataKind decides what walkItem
            // reads for it.
            XDataItem item{static_cast<std::int16_t>(reader.nextCode()), {}};
            dxf::walkItem(reader, xdataKind(item.code), item);
            // The tags always begin with a 1001 group, so groups.back() exists by the time the
            // first plain item arrives.
            if (item.code == 1001)
                groups.push_back({std::get<std::string>(item.value), {}});
            else
                groups.back().items.push_back(std::move(item));
        }
        return groups;
    }

    // Through the entity's own member, which checks the data and registers
    // an application the table lacks.
    void setXData(AcadEntity& entity, const std::vector<XDataGroup>& groups)
    {
        if (groups.empty())
            return;
        // The groups are flattened back into one code and value list, each led by its 1001
        // application name.
        XDataCodes codes;
        XDataValues values;
        for (const XDataGroup& group : groups) {
            codes.push_back(1001);
            values.emplace_back(group.application);
            appendItems(group.items, codes, values);
        }
        // SetXData runs inside withSpareHandles so that an application it registers takes a handle
        // above all of the file's.
        withSpareHandles([&] { entity.SetXData(codes, values); });
    }

    // ---- Objects ------------------------------------------------------------

    void objects(std::span<const Tag> tags)
    {
        // Dictionaries are keyed by their handle. std::map nodes do not move, so root stays valid
        // while more entries are added.
        std::map<Handle, std::pair<Record, dxf::DictionaryRecord>> dictionaries;
        std::map<Handle, Record> xrecords;
        const dxf::DictionaryRecord* root = nullptr;
        for (const Record& r : records(tags)) {
            if (r.type == "DICTIONARY") {
                auto rec = read<dxf::DictionaryRecord>(r, r.tags);
                auto& entry = dictionaries[rec.handle] = {r, std::move(rec)};
                // The root is the first dictionary whose owner is 0.
                if (!root && entry.second.owner == 0)
                    root = &entry.second;
            } else if (r.type == "XRECORD") {
                // For a repeated handle, emplace keeps the first XRECORD.
                xrecords.emplace(read<dxf::XRecordHead>(r, r.tags).handle, r);
            }
        }
        // Without a root dictionary, no named dictionary is read.
        if (!root)
            return;
        for (const auto& entry : root->entries) {
            const std::string& name = entry.first;
            if (AcadDictionaries::isReservedName(name))
                continue;
            const auto found = dictionaries.find(entry.second);
            if (found == dictionaries.end())
                refuse_.at(0, "the dictionary \"" + name + "\" is missing");
            const Record& r = found->second.first;
            building(r, [&] { dictionary(name, r, found->second.second, xrecords); });
        }
    }

    void dictionary(const std::string& name, const Record& r, const dxf::DictionaryRecord& rec,
                    const std::map<Handle, Record>& xrecords)
    {
        // A name that is empty, or that the drawing's dictionaries already hold, is refused.
        if (name.empty() || doc_->dictionaries_->find(name))
            refuse_.at(r.line, "a dictionary without a name of its own");
        auto dict = std::make_shared<AcadDictionary>(doc_, claim(rec.handle, r), name);
        doc_->dictionaries_->items_.push_back(dict);
        for (const auto& entry : rec.entries) {
            const std::string& key = entry.first;
            const auto found = xrecords.find(entry.second);
            // An entry that points to anything other than an XRECORD is skipped without a refusal.
            if (found == xrecords.end())
                continue; // an object the drawing cannot keep in a dictionary
            // An empty key, or a key repeated in this dictionary, is refused.
            if (key.empty() || dict->find(key))
                refuse_.at(r.line, "a dictionary entry without a key of its own");
            building(found->second, [&] { xrecord(*dict, key, found->second); });
        }
    }

    void xrecord(AcadDictionary& dict, const std::string& key, const Record& r)
    {
        // Without the XRecord marker, marker is the size, so the data is empty and the head is
        // read from all groups.
        const std::size_t marker = firstOf(r.tags, 100, dxf::kXRecordMarker);
        // std::min keeps marker + 1 from passing the end when there is no marker.
        std::span<const Tag> data = r.tags.subspan(std::min(marker + 1, r.tags.size()));
        if (!data.empty() && data.front().code == 280)
            data = data.subspan(1); // the cloning flag
        // The head is read only from the groups before the marker, so data groups cannot be
        // mistaken for head fields.
        const auto head = read<dxf::XRecordHead>(r, r.tags.first(marker));
        auto record = std::make_shared<AcadXRecord>(doc_, claim(head.handle, r), key);
        XDataCodes codes;
        XDataValues values;
        ItemReader reader(refuse_, r, data);
        while (!reader.atEnd()) {
            XDataItem item{static_cast<std::int16_t>(reader.nextCode()), {}};
            // xrecordKind, not xdataKind, decides how each code's value is read.
            dxf::walkItem(reader, xrecordKind(item.code), item);
            codes.push_back(item.code);
            values.push_back(std::move(item.value));
        }
        record->SetXRecordData(codes, values);
        dict.items_.push_back(record);
    }

    // ---- The finished drawing ----------------------------------------------

    void finish()
    {
        // The template records are added first, and with spare handles, so any layer they add
        // counts in the check below.
        withSpareHandles([&] { doc_->addTemplateRecords(); });
        for (std::size_t i = 0; i < doc_->entities_.size(); ++i)
            if (!doc_->layers_.find(doc_->entities_[i]->Layer()))
                refuse_.at(entityLines_[i], "an entity on the layer \"" +
                                                doc_->entities_[i]->Layer() +
                                                "\", which the file lacks");
        // Returns the first pointer when it is non-null, otherwise the fallback.
        const auto orDefault = [](auto found, auto fallback) { return found ? found : fallback; };
        doc_->activeLayer_ = orDefault(doc_->layers_.find(currentLayer_), doc_->layers_.find("0"));
        doc_->activeTextStyle_ = orDefault(doc_->textStyles_.find(currentTextStyle_),
                                           doc_->textStyles_.find("Standard"));
        doc_->activeDimStyle_ = orDefault(doc_->dimStyles_.find(currentDimStyle_),
                                          doc_->dimStyles_.find("Standard"));
        // The arrow block from $DIMBLK goes to whichever style ends up active.
        doc_->activeDimStyle_->values().arrowBlock = arrowBlock_;
        // spareHandle_ moves past largest + 1 only when the model made objects of its own, and
        // then numbering continues after them. Otherwise it continues after the largest handle
        // kept. For example, with file handles up to 2A, kept handles up to 20 and nothing made,
        // the next handle is 21.
        const bool madeOwn = spareHandle_ != largestHandle() + 1;
        const Handle largestKept = claimed_.empty() ? 0 : *claimed_.rbegin();
        doc_->nextHandle_ = madeOwn ? spareHandle_ : largestKept + 1;
        doc_->finishSetUp();
    }

    std::string_view bytes_;
    Refusal refuse_;
    std::string name_;
    std::weak_ptr<AcadApplication> app_;
    std::shared_ptr<FaultPlan> faults_;
    std::vector<Tag> tags_;
    // Spans into tags_, which must not change after splitSections.
    std::map<std::string, std::span<const Tag>> sections_;
    std::shared_ptr<AcadDocument> doc_;
    std::string currentLayer_, currentTextStyle_, currentDimStyle_, arrowBlock_;
    std::map<Handle, std::string> styleNames_;
    // Ordered, so rbegin() is the largest handle kept.
    std::set<Handle> claimed_;
    std::vector<std::size_t> entityLines_;
    Handle spareHandle_ = 0;
};

// Builds a drawing with no application, a fresh FaultPlan and an empty path.
std::shared_ptr<AcadDocument> dxfDrawing(std::string_view bytes, const std::string& name)
{
    return DxfDrawingBuilder(bytes, name, {}, std::make_shared<FaultPlan>()).build({});
}

std::shared_ptr<AcadDocument> readDxfDrawing(const std::string& path,
                                             std::weak_ptr<AcadApplication> application,
                                             std::shared_ptr<FaultPlan> faults)
{
    namespace fs = std::filesystem;
    const fs::path file(path);
    const std::string name = file.filename().string();
    const QString filePath = QString::fromStdString(path);
    RegularFile opened(filePath);
    if (!opened)
        throw openError(filePath, opened);
    // The size is checked before any byte is read, and the refusal has no line.
    if (std::uintmax_t(opened.size()) > kMaxDrawingBytes)
        Refusal(name).at(0, "the file is larger than any drawing the program writes");
    // Reads at most the same bound.
    const FileRead read = opened.readWhole(qint64(kMaxDrawingBytes));
    if (!read)
        throw fileError(ErrNo::PathFileAccessError, filePath, read.error);
    // The error_code overload of absolute gives an empty path on failure instead of throwing, so
    // the drawing then gets an empty path.
    std::error_code error;
    // The view points into read.bytes, which lives until this function returns and so covers the
    // whole build.
    return DxfDrawingBuilder(std::string_view(read.bytes.constData(), std::size_t(read.bytes.size())), name,
                             std::move(application), std::move(faults))
        .build(fs::absolute(file, error).string());
}

} // namespace pellidor
