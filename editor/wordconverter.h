// Word-processor documents for the report editor: reading a document's plain
// text and writing text as a Word 97 document, through LibreOffice run
// headless in a private profile.
#pragma once

#include <QString>

#include <chrono>

namespace pellidor {

// What the editor shows when a document cannot be read or written.
inline constexpr char kWordConversionError[] = "Error converting Word Document";

class WordConverter {
public:
    static constexpr std::chrono::seconds kDefaultTimeout{120};

    // LibreOffice as installed on the search path ("soffice", "libreoffice").
    WordConverter();
    // A given program, for tests; an empty program counts as not installed.
    WordConverter(QString program, std::chrono::milliseconds timeout);

    // The office program's full path; empty when none is installed.
    static QString findOfficeProgram();
    const QString& program() const { return program_; }
    bool available() const { return !program_.isEmpty(); }

    // The plain text of the document at path, paragraphs separated by "\n".
    // False, with the reason and text untouched, when it cannot be read.
    bool readText(const QString& path, QString& text, QString& reason) const;

    // Writes the text (CR LF, LF or CR line breaks) as a Word 97 document at
    // path. The file is replaced only once the new document is complete; false
    // with the reason, and the file as it was, when that fails.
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
