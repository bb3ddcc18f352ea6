// The parameter file: one saved design as 53 quoted text lines, its writer and
// its reader, and the file dialogs of the save and restore commands.
#pragma once

#include "catalogue.h"
#include "engine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace pellidor {

inline constexpr char kParamFileHeader[] = "Norvex calculation save file";
inline constexpr int kParamFileLineCount = 53;

// The file dialogs of both commands.
inline constexpr char kParamFileDialogTitle[] = "Укажите имя нового файла сохранения параметров";
inline constexpr char kParamFileExtension[] = "nsav";
inline constexpr char kParamFileDescription[] = "norvex save files";

// One saved design, in the order of the file. Whole numbers have the widths of
// the file's values.
struct ApplParameters {
    std::int16_t TrussType = 0;
    std::int16_t UpPoyasBracing = 0;
    std::int16_t DownPoyasBracing = 0;
    double Span = 0.0;
    double Height = 0.0;
    double SupportPanelLength = 0.0;
    std::int32_t PanelCount = 0;
    QString SteelName;
    double Ry = 0.0;
    double Density = 0.0;
    double YoungModulus = 0.0;
    double LimitSlenderness = 0.0;
    double Gn = 0.0;
    double Yc = 0.0;
    std::int16_t DeflectionCheck = 0;
    QString DeflectionLimit;
    std::int16_t DeflectionOnUpperChord = 0;
    std::int16_t CurrentGroupOption = 0; // display index 1..5
    SectionSet Sections;
    std::int16_t DynamicLoads = 0;
    std::int16_t OwnWeight = 0;
    std::int16_t AllPanels = 0;
    std::vector<double> Pup, Qup, Pdwn, Qdwn;
    std::int16_t NodeLoadMode = 0; // 1: point loads at nodes, 0: panel loads
    bool Spare = false;            // kept in the file, used by nothing
};

// A number as the file writes it: the default conversion with a decimal comma,
// whatever the locale, as files written on a Russian system have it.
std::string paramFileNumber(double value);

// The array text form: the elements joined by the separator ("0;1,5;0"), and
// back (each piece by StrToDouble; an unreadable piece gives 0; the empty
// text gives no elements).
std::string ArrayToString(const std::vector<double>& values, std::string_view separator);
std::vector<double> StringToArray(std::string_view text, char separator);

// The file's bytes: Windows-1251 text, one quoted value a line, CR LF.
QByteArray paramFileBytes(const ApplParameters& params);

// Writes the whole file or nothing: the old file is replaced only once the new
// one is on the disk. A failure is shown ("WriteApplParameters", with the file
// and the system's reason); false then.
bool WriteApplParameters(const QString& fileName, const ApplParameters& params);

// What the values of a file must fit: the catalogue its profiles come from
// and the texts the deflection-limit list offers.
struct ParamFileChoices {
    const ProfileFamilyList& families;
    QStringList deflectionLimits;
};

// Reads a parameter file written in Windows-1251 or UTF-8, with CR LF or LF
// line ends and decimal commas or points. Every value is checked before it is
// handed out: a file that cannot be read (with the system's reason: a named
// pipe or a device is refused at once), has fewer than 53 lines, or holds a
// value that is unreadable or out of range is reported ("ReadApplParameters")
// and gives no record. A header other than the expected one is reported and
// reading goes on. Profile records are taken from the catalogue by family
// and size index.
std::optional<ApplParameters> ReadApplParameters(const QString& fileName,
                                                 const ParamFileChoices& choices);
std::optional<ApplParameters> parseParamFile(const QByteArray& bytes,
                                             const ParamFileChoices& choices);

// The profile at the size index of a family of the catalogue; the empty
// profile for an index outside the catalogue.
ProfileRecord catalogueProfile(const ProfileFamilyList& families, long long familyIndex,
                               long long sizeIndex);

// The save dialog with the overwrite question: the name chosen, or the empty
// text. lastName is offered again.
QString AskSaveFileName(QWidget* parent, const QString& title, const QString& ext,
                        const QString& description, const QString& lastName = {});
// The open dialog: the name chosen, or the empty text when it names nothing
// ("No such file or directory") or is shorter than 4 characters.
QString AskOpenFileName(QWidget* parent, const QString& title, const QString& ext,
                        const QString& description, const QString& lastName = {});

} // namespace pellidor
