// Report paragraphs into a QTextDocument and onto printer pages.
#include "report_document.h"

#include "report/report_files.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace mca::gui {

namespace {

// Twips per inch and millimetres per inch, used to turn the report margin into millimetres.
constexpr double kTwipsPerInch = 1440.0;
constexpr double kMmPerInch = 25.4;

// Builds the character format for one paragraph: the report font with sans-serif as fallback, plus
// the paragraph's own size and weight.
QTextCharFormat paragraphFormat(const ReportStyle& style) {
    QTextCharFormat format;
    format.setFontFamilies({QString::fromLatin1(kReportFont), QStringLiteral("sans-serif")});
    format.setFontPointSize(style.sizePoints);
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    return format;
}

}  // namespace

QMarginsF reportMarginsMm() {
    // With the 1440 twips named in the header, 1440 / 1440 × 25.4 gives 25.4 mm on every side.
    const double mm = kReportMarginTwips / kTwipsPerInch * kMmPerInch;
    return {mm, mm, mm, mm};
}

std::unique_ptr<QTextDocument> reportDocument(const std::vector<ReportParagraph>& paragraphs) {
    auto document = std::make_unique<QTextDocument>();
    // A zero document margin leaves the printer's page margins as the only margins.
    document->setDocumentMargin(0);
    QTextCursor cursor(document.get());
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignLeft);
    // A new document's cursor already sits in an empty first block. The first paragraph reformats
    // that block, and each later one inserts a new block; inserting for the first paragraph too
    // would start the report with a blank line.
    bool first = true;
    for (const ReportParagraph& p : paragraphs) {
        const QTextCharFormat format = paragraphFormat(p.style);
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(format);
            first = false;
        } else {
            cursor.insertBlock(block, format);
        }
        // Empty text inserts nothing, which leaves the block empty, that is, a blank line.
        cursor.insertText(QString::fromStdString(p.text), format);
    }
    return document;
}

void prepareReportPrinter(QPrinter& printer) {
    printer.setDocName(QString::fromLatin1(kReportPrintJobTitle));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(reportMarginsMm(), QPageLayout::Millimeter);
    printer.setFullPage(false);
}

int paintReport(const std::vector<ReportParagraph>& paragraphs, QPrinter& printer) {
    const std::unique_ptr<QTextDocument> document = reportDocument(paragraphs);
    // Laid out for the printer itself, so point sizes and line breaks are those of the page.
    document->documentLayout()->setPaintDevice(&printer);
    // Because full-page mode is off, the page rectangle in device pixels is the area inside the
    // margins.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    document->setPageSize(page.size());
    // Counts at least one page, so an empty report still paints a blank page.
    const int pages = std::max(1, document->pageCount());

    QPainter painter;
    // Returns 0 when the painter cannot open the printer; callers treat 0 as failure.
    if (!painter.begin(&printer)) return 0;
    for (int i = 0; i < pages; ++i) {
        if (i > 0) printer.newPage();
        painter.save();
        // Page i shows the document's band from i × height to (i + 1) × height. For a 1000-pixel
        // page, page 1 shifts the painter up by 1000 and clips to y 1000 to 2000.
        const QRectF view(0, i * page.height(), page.width(), page.height());
        painter.translate(0, -view.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        // Forces black text whatever the application palette is.
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(view);
        document->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return pages;
}

}  // namespace mca::gui
