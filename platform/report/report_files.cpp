#include "platform/report/report_files.h"

#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace platform {

namespace {

// The new file's descriptor as a QIODevice; replaceFile closes the descriptor itself.
bool openDescriptor(QFile& file, int fd, std::string& error)
{
    if (file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return true;
    error = file.errorString().toStdString();
    return false;
}

}  // namespace

FileFiller asOdt(const QTextDocument& document)
{
    return [&document](int fd, std::string& error) {
        QFile file;
        if (!openDescriptor(file, fd, error))
            return false;
        QTextDocumentWriter writer(&file, "odf");
        const bool written = writer.write(&document) && file.flush();
        if (!written)
            error = file.error() != QFileDevice::NoError ? file.errorString().toStdString()
                                                         : "The report could not be written.";
        return written;
    };
}

FileFiller asPdf(const std::function<void(QPagedPaintDevice& page)>& paint)
{
    return [&paint](int fd, std::string& error) {
        QFile file;
        if (!openDescriptor(file, fd, error))
            return false;
        {
            QPdfWriter pdf(&file);  // the PDF is complete when the writer goes
            pdf.setPageSize(QPageSize(QPageSize::A4));
            paint(pdf);
        }
        if (!file.flush() || file.error() != QFileDevice::NoError) {
            error = file.errorString().toStdString();
            return false;
        }
        return true;
    };
}

}  // namespace platform
