#include "platform/report/report_files.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringView>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace platform {

namespace {

// The new file's descriptor as a QIODevice that keeps the first failed write. Qt's document
// writers go on after a write fails and report success, so on a full disk they would leave a short
// or empty file for replaceFile to rename over the old one. replaceFile closes the descriptor.
class DescriptorDevice : public QIODevice {
public:
    explicit DescriptorDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    const std::string& failure() const { return failure_; }

    bool seek(qint64 pos) override
    {
        if (!QIODevice::seek(pos))
            return false;
        if (::lseek(fd_, pos, SEEK_SET) == pos)
            return true;
        remember(std::strerror(errno));
        return false;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (!failure_.empty())
            return -1;
        std::string error;
        if (!writeAll(fd_, std::string_view(data, static_cast<size_t>(len)), error)) {
            remember(error);
            return -1;
        }
        return len;
    }

private:
    void remember(const std::string& reason)
    {
        failure_ = reason;
        setErrorString(QString::fromStdString(reason));
    }

    int fd_;
    std::string failure_;
};

// A PDF of what paint draws, on the pages setUp gives the writer.
FileFiller pdfFiller(std::function<void(QPagedPaintDevice& page)> paint, std::function<void(QPdfWriter& pdf)> setUp)
{
    return [paint = std::move(paint), setUp = std::move(setUp)](int fd, std::string& error) {
        DescriptorDevice device(fd);
        {
            QPdfWriter pdf(&device);  // the PDF is complete when the writer goes
            setUp(pdf);
            paint(pdf);
        }
        error = device.failure();
        return error.empty();
    };
}

}  // namespace

FileFiller asOdt(const QTextDocument& document)
{
    return [&document](int fd, std::string& error) {
        // Qt's writer meets half a character (a surrogate without its other half), which UTF-8 has
        // no form for, by writing no more of the XML, and still says it is done: such a document
        // is refused before anything is written.
        if (!QStringView(document.toRawText()).isValidUtf16()) {
            error = "The document holds half a character (a UTF-16 surrogate without its pair)";
            return false;
        }
        DescriptorDevice device(fd);
        QTextDocumentWriter writer(&device, "odf");
        const bool written = writer.write(&document);
        if (!device.failure().empty())
            error = device.failure();
        else if (!written)
            error = "The OpenDocument writer failed";
        return written && device.failure().empty();
    };
}

FileFiller asPdf(std::function<void(QPagedPaintDevice& page)> paint)
{
    return pdfFiller(std::move(paint), [](QPdfWriter& pdf) { pdf.setPageSize(QPageSize(QPageSize::A4)); });
}

FileFiller asPdf(std::function<void(QPagedPaintDevice& page)> paint, const QPageLayout& layout, int resolution)
{
    return pdfFiller(std::move(paint), [layout, resolution](QPdfWriter& pdf) {
        pdf.setResolution(resolution);
        pdf.setPageLayout(layout);
    });
}

}  // namespace platform
