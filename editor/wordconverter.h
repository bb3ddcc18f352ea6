// Word-processor documents for the report editor: reading a document's plain
// text and writing text as a Word 97 document, through LibreOffice run
// headless in a private profile.
#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace pellidor {

// What the editor shows when a document cannot be read or written.
inline constexpr char kWordConversionError[] = "Error converting Word Document";

// Each conversion waits for the office in a local event loop, so the
// program's windows go on drawing meanwhile: a busy cursor shows, and a small
// modal window (objectName "frmWordConversion") lets the user cancel. A
// conversion that is cancelled or runs out of time ends the office and all it
// started, and fails with the reason.
class WordConverter {
public:
    static constexpr std::chrono::seconds kDefaultTimeout{30};

    // LibreOffice as installed on the search path ("soffice", "libreoffice").
    WordConverter();
    // A given program, for tests; an empty program counts as not installed.
    WordConverter(QString program, std::chrono::milliseconds timeout);

    // For tests of the windows: the office and time limit that WordConverter()
    // takes instead of the installed one, until set back with nothing.
    struct Office {
        QString program;
        std::chrono::milliseconds timeout;
    };
    static void setOfficeForTests(std::optional<Office> office);

    // The office program's full path; empty when none is installed.
    static QString findOfficeProgram();
    const QString& program() const { return program_; }
    bool available() const { return !program_.isEmpty(); }

    // The plain text of the document at path, paragraphs separated by "\n".
    // False, with the reason and text untouched, when it cannot be read.
    bool readText(const QString& path, QString& text, QString& reason) const;

    // Writes the text (CR LF, LF or CR line breaks) as a Word 97 document at
    // path, through the program's safe save: the file is replaced only once
    // the new document is complete; false with the reason, and the file as it
    // was, when that fails.
    bool writeText(const QString& path, const QString& text, QString& reason) const;

    // Converts a file with LibreOffice into outputFolder: convertTo as the
    // office takes it ("txt:Text (encoded):UTF8", "doc:MS Word 97", "fodt"),
    // inputFilter empty for the office's own choice. The path of the written
    // file, or empty with the reason.
    QString convert(const QString& input, const QString& convertTo, const QString& outputFolder,
                    QString& reason, const QString& inputFilter = {}) const;

private:
    QString program_;
    std::chrono::milliseconds timeout_;
};

} // namespace pellidor
