#pragma once

#include "platform/atomic_file.h"

#include <functional>

class QPageLayout;
class QPagedPaintDevice;
class QTextDocument;

// Reports as files, on Qt GUI without widgets, so a program's core can build and write them.
namespace platform {

// The document as OpenDocument text (.odt), for replaceFile or saveAndOpen: the paragraphs,
// tables and character formats of the QTextDocument. A document whose text holds half a character
// (a surrogate without its pair) is refused, as the file would not be written whole.
FileFiller asOdt(const QTextDocument& document);

// An A4 PDF of what paint draws onto the device (a document's print(), a form painted onto the
// page). Text stays text, so the file can be searched and read back.
FileFiller asPdf(std::function<void(QPagedPaintDevice& page)> paint);
// The same on the pages a print dialog set up: its paper, orientation and margins, at its resolution.
FileFiller asPdf(std::function<void(QPagedPaintDevice& page)> paint, const QPageLayout& layout, int resolution);

}  // namespace platform
