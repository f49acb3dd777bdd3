// The report document model.
#include "report/report_builder.h"

#include <algorithm>

namespace mca {

// Delegates so a constructed builder starts in the same state beginReport leaves.
ReportBuilder::ReportBuilder(std::string caption, std::string defaultFileName) {
    beginReport(std::move(caption), std::move(defaultFileName));
}

void ReportBuilder::beginReport(std::string caption, std::string defaultFileName) {
    m_paragraphs.clear();
    // Any style set by an earlier report is reset to regular body size.
    m_style = ReportStyle{};
    m_caption = std::move(caption);
    m_defaultFileName = std::move(defaultFileName);
}

void ReportBuilder::addTitle(const std::string& text) {
    // The title's style is explicit and does not touch m_style.
    addParagraph(text, ReportStyle{kTitlePoints, true});
    // The body style replaces whatever setStyle chose before the title, and the blank line after
    // the title is drawn in it.
    m_style = ReportStyle{kBodyPoints, false};
    addBlank();
}

void ReportBuilder::addLine(const std::string& text) { addParagraph(text, m_style); }

// Only bold is forced; the size follows the current style.
void ReportBuilder::addBoldLine(const std::string& text) { addParagraph(text, ReportStyle{m_style.sizePoints, true}); }

void ReportBuilder::addBlank() { addParagraph({}, m_style); }

void ReportBuilder::addParagraph(const std::string& text, ReportStyle style) {
    m_paragraphs.push_back(ReportParagraph{text, style});
}

void ReportBuilder::insertParagraphs(std::size_t index, const std::vector<ReportParagraph>& paragraphs) {
    // The index is clamped to the size: with 5 paragraphs, index 9 appends at the end.
    const auto at = m_paragraphs.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_paragraphs.size()));
    m_paragraphs.insert(at, paragraphs.begin(), paragraphs.end());
}

}  // namespace mca
