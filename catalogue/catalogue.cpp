// The profile catalogue files and the in-memory catalogue.
#include "catalogue.h"

#include "messages.h"
#include "resources.h"
#include "savefile.h"

namespace pellidor {

namespace {

constexpr int kErrOutOfMemory = 7;
constexpr int kErrBadRecordNumber = 63;
// Far beyond any real catalogue: keeps a corrupt index file from claiming
// more memory than the machine has.
constexpr qint64 kMaxCatalogueEntries = qint64(1) << 20;

// A file of fixed-length records, read whole at once and then by record
// number.
class RecordFile {
public:
    RecordFile(const QString& path, int recordLength) : recordLength_(recordLength)
    {
        if (path.isEmpty())
            raise(ErrNo::PathFileAccessError);
        RegularFile file(path);
        if (!file)
            throw openError(path, file);
        FileRead read = file.readWhole();
        if (!read)
            throw fileError(ErrNo::DeviceIOError, path, read.error);
        bytes_ = std::move(read.bytes);
    }

    // The file length over the record length, halves rounded to even.
    qint64 recordCount() const
    {
        return static_cast<qint64>(roundHalfEven(double(bytes_.size()) / recordLength_));
    }

    // Record `number` (from 1); a trailing partial record gives the bytes there are.
    QByteArray read(qint64 number) const
    {
        if (number < 1)
            throw RunError(kErrBadRecordNumber, "Bad record number");
        return bytes_.mid((number - 1) * recordLength_, recordLength_);
    }

private:
    QByteArray bytes_;
    int recordLength_;
};

// The catalogue file `fileName` in the folder, written from the data item when missing.
QString catalogueFile(const QString& folder, const char* fileName, int dataItem, qint64 lastByte)
{
    const QString path = fileInFolder(folder, QString::fromUtf8(fileName));
    // Only a name that names nothing is written: whatever else is there (a
    // named pipe, a file that cannot be read) is the reader's to report.
    if (!nameIsMissing(path))
        return path;
    return ExtractResourceToFile(dataItem, path, lastByte) ? path : QString();
}

void takeFromBudget(qint64& budget, qint64 entries)
{
    budget -= entries;
    if (budget < 0)
        throw RunError(kErrOutOfMemory, "Out of memory");
}

} // namespace

QString catalogueFolder(const QString& besideProgram, const QString& perUser,
                        const FolderCheck& writable)
{
    const QStringList files{QString::fromUtf8(kProfileDataFileName),
                            QString::fromUtf8(kProfileIndexFileName)};
    return chooseDataFolder(files, besideProgram, perUser, writable);
}

QString fileInFolder(const QString& folder, const QString& fileName)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + fileName : folder + QLatin1Char('/') + fileName;
}

QString GetProfileDataFile(const QString& folder)
{
    return catalogueFile(folder, kProfileDataFileName, kProfileDataItem, kProfileDataLastByte);
}

QString GetProfileIndexFile(const QString& folder)
{
    return catalogueFile(folder, kProfileIndexFileName, kProfileIndexItem, kProfileIndexLastByte);
}

bool ExtractResourceToFile(int dataItem, const QString& path, qint64 lastByteIndex)
{
    const std::optional<QByteArray> data = resources::findCustomData(dataItem);
    if (!data) {
        msgBox(QStringLiteral("Ошибка считывания из ресурсов "));
        return false;
    }
    const QByteArray bytes = data->left(std::max<qint64>(lastByteIndex + 1, 0));
    if (bytes.isEmpty()) {
        // The first letter of "cчитано" is the Latin c: the message keeps the
        // letters users know it by.
        msgBox(QStringLiteral("Ошибка : c") + QStringLiteral("читано 0 байтов файла данных "));
        return false;
    }
    // A failed write never leaves a truncated catalogue behind.
    if (const SaveOutcome saved = saveFileSafely(path, bytes); !saved) {
        msgBox(QStringLiteral("Ошибка создания файла данных профиля \r\n") + saved.error);
        return false;
    }
    return true;
}

ProfileFamilyList LoadProfileFamilies(const QString& dataPath, const QString& indexPath)
{
    RecordFile data(dataPath, kProfileRecordLength);
    RecordFile index(indexPath, kIndexRecordLength);
    const qint64 dataRecords = data.recordCount();
    const qint64 familyCount = index.recordCount();
    qint64 budget = kMaxCatalogueEntries;
    takeFromBudget(budget, familyCount);

    ProfileFamilyList families(static_cast<std::size_t>(familyCount));
    for (qint64 i = 1; i <= familyCount; ++i) {
        const ProfileIndexRecord entry = decodeIndexRecord(index.read(i));
        ProfileFamily& family = families[static_cast<std::size_t>(i - 1)];
        family.Name = entry.FamilyName;
        const qint64 size = qint64(entry.LastRecord) - entry.FirstRecord + 1;
        if (size < 1)
            raise(ErrNo::SubscriptOutOfRange);
        takeFromBudget(budget, size);
        family.Profiles.resize(static_cast<std::size_t>(size));
        auto next = family.Profiles.begin();
        // Records past the end of the data file leave their entries empty.
        for (qint64 k = entry.FirstRecord; k <= entry.LastRecord && k <= dataRecords; ++k)
            *next++ = decodeProfileRecord(data.read(k));
    }
    return families;
}

} // namespace pellidor
