/*
 * Works out the pixel size, line breaks and covered rectangle of a text. Wrap measures in window
 * pixels: it leaves a text that already fits alone, otherwise splits it at its own newlines and
 * hands each paragraph to WrapParagraph, which falls back to WrapWords for a clause too wide for a
 * line. Ink goes the other way, turning measured pixels back into canvas units. PixelSize gives
 * Ink the size it measures at, and callers of Wrap pass theirs in.
 */
#include "platform/widgets/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/widgets/TextMetrics.h"

namespace platform {

namespace {

constexpr int kMaxPixelSize = 512;

float LineWidth(std::string_view line, int pixelSize, bool bold, TextMetrics& metrics) {
    return line.empty() ? 0.0f : metrics.Measure(line, pixelSize, bold).x;
}

// Greedy: as many words on each line as fit.
void WrapWords(std::string_view paragraph, float widthPx, int pixelSize, bool bold,
               TextMetrics& metrics, std::string& out) {
    std::string line;
    std::size_t at = 0;
    // After the last word, at is size() + 1 and the loop ends; at == size() is still a valid start
    // for find and substr.
    while (at <= paragraph.size()) {
        const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
        const std::string_view word = paragraph.substr(at, space - at);
        at = space + 1;
        // Runs of spaces collapse to one, and leading or trailing spaces vanish.
        if (word.empty()) continue;
        std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        // A line's first word is taken without measuring, so an overlong word never leaves an
        // empty line before it. If 8 characters fit, "one two three" becomes "one two" and
        // "three".
        if (!line.empty() && LineWidth(longer, pixelSize, bold, metrics) > widthPx) {
            out += line;
            out += '\n';
            line = std::string(word);
        } else {
            line = std::move(longer);
        }
    }
    out += line;
}

// A paragraph too wide for one line breaks first after its " · " separators, the clauses
// together as far as they fit, and only then between words.
void WrapParagraph(std::string_view paragraph, float widthPx, int pixelSize, bool bold,
                   TextMetrics& metrics, std::string& out) {
    // Four bytes, of which a clause keeps the first three: "a · b" splits into "a ·" and "b", and
    // joining them puts the space back.
    constexpr std::string_view kSeparator = " \xC2\xB7 ";
    std::vector<std::string> clauses;
    for (std::size_t at = 0;;) {
        const std::size_t found = paragraph.find(kSeparator, at);
        if (found == std::string_view::npos) {
            clauses.emplace_back(paragraph.substr(at));
            break;
        }
        // The dot ends the clause before it.
        clauses.emplace_back(paragraph.substr(at, found + kSeparator.size() - 1 - at));
        at = found + kSeparator.size();
    }
    std::string line;
    for (const std::string& clause : clauses) {
        const std::string longer = line.empty() ? clause : line + " " + clause;
        if (LineWidth(longer, pixelSize, bold, metrics) <= widthPx) {
            line = longer;
            continue;
        }
        if (!line.empty()) {
            out += line;
            out += '\n';
        }
        line = clause;
        if (LineWidth(line, pixelSize, bold, metrics) > widthPx) {
            std::string words;
            WrapWords(line, widthPx, pixelSize, bold, metrics, words);
            // The last of its lines may still take the next clause.
            const std::size_t last = words.rfind('\n');
            // Sends out all but the last line: for "aa\nbb\ncc", out gains "aa\nbb\n" and line
            // becomes "cc".
            out += words.substr(0, last == std::string::npos ? 0 : last + 1);
            line = last == std::string::npos ? words : words.substr(last + 1);
        }
    }
    out += line;
}

}  // namespace

int TextLayout::PixelSize(float fontSize, float scale) {
    const float scaled = std::fabs(fontSize) * scale;
    // The negated test also turns NaN into 0. A size of 5 pixels is raised to kMinPixels, but one
    // under 0.5 or over kMaxPixelSize gives 0.
    if (!(scaled >= 0.5f) || scaled > kMaxPixelSize) return 0;
    return static_cast<int>(std::lround(std::max(scaled, kMinPixels)));
}

std::string TextLayout::Wrap(std::string_view text, float width, int pixelSize, float scale,
                             bool bold, TextMetrics& metrics) {
    const float widthPx = width * scale;
    // A failed measurement is {0, 0}, which counts as fitting, so the text comes back unbroken.
    if (pixelSize <= 0 || !(widthPx > 0.0f) ||
        metrics.Measure(text, pixelSize, bold).x <= widthPx) {
        return std::string(text);
    }
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find('\n', at);
        // Wrapping each stretch between newlines separately keeps blank lines, as an empty
        // paragraph adds nothing but its '\n'.
        WrapParagraph(text.substr(at, end == std::string_view::npos ? text.npos : end - at),
                      widthPx, pixelSize, bold, metrics, out);
        if (end == std::string_view::npos) break;
        out += '\n';
        at = end + 1;
    }
    return out;
}

TextLayout::Rect TextLayout::Ink(const DrawItem& item, float scale, TextMetrics* metrics) {
    const float halfW = item.size.x * 0.5f;
    const float halfH = item.size.y * 0.5f;
    const Rect box{item.center.x - halfW, item.center.y - halfH, item.center.x + halfW,
                   item.center.y + halfH};
    const int pixels = PixelSize(item.fontSize, scale);
    if (!metrics || pixels <= 0 || !(scale > 0.0f)) return box;
    const Vec2 drawn = metrics->Measure(item.text, pixels, item.bold);
    if (!(drawn.x > 0.0f)) return box;
    // The measure is in pixels: 300 at scale 1.5 is 200 units, so right-aligned text in a box
    // ending at 400 starts at 200. Text wider than its box gives a rectangle that sticks out of
    // it.
    const float w = drawn.x / scale;
    const float h = drawn.y / scale;
    float left = item.center.x - w * 0.5f;
    if (item.align == TextAlign::Left) left = box.xMin;
    if (item.align == TextAlign::Right) left = box.xMax - w;
    return {left, item.center.y - h * 0.5f, left + w, item.center.y + h * 0.5f};
}

int TextLayout::Lines(std::string_view text) {
    // A trailing newline counts as starting a line: "a\n" has 2.
    return text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace platform
