#include "tools/editor/LevelSource.h"

#include <cstdio>
#include <sstream>

namespace editor {

namespace {

std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The compiler's test for an object line: the first word starts like a position.
bool looksLikeObject(const std::string& word) {
  return !word.empty() && std::string("-+>0123456789.").find(word[0]) != std::string::npos;
}

std::string pad(const std::string& text, size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// The compiler reads a source with Python's universal newlines and `splitlines`, so a lone CR,
// CR LF, LF and the other line breaks that `splitlines` knows each end a line. Splitting the same
// way keeps the editor's line numbers on the compiler's, and no written line holds a break, so a
// source reads back as it was written.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  auto at = [&text](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = at(i);
    size_t extra = 0;  // further bytes of the break
    bool lineBreak = true;
    if (c == '\r')
      extra = at(i + 1) == '\n' ? 1 : 0;
    else if (c == '\n' || c == '\v' || c == '\f' || c == 0x1c || c == 0x1d || c == 0x1e)
      extra = 0;
    else if (c == 0xc2 && at(i + 1) == 0x85)  // U+0085, next line
      extra = 1;
    else if (c == 0xe2 && at(i + 1) == 0x80 && (at(i + 2) == 0xa8 || at(i + 2) == 0xa9))
      extra = 2;  // U+2028 and U+2029, line and paragraph separators
    else
      lineBreak = false;
    if (!lineBreak) {
      current += static_cast<char>(c);
      continue;
    }
    lines.push_back(std::move(current));
    current.clear();
    i += extra;
  }
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

}  // namespace

std::string formatNumber(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", value);
  std::string text = buf;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text.empty() || text == "-0" ? "0" : text;
}

std::string firstWord(const std::string& line) {
  auto words = splitWords(line.substr(0, line.find('#')));
  return words.empty() ? "" : words[0];
}

LevelSource LevelSource::parse(const std::string& text) {
  LevelSource source;
  for (std::string& raw : splitLines(text)) {
    SourceLine line;
    line.text = raw;
    size_t hash = raw.find('#');
    auto words = splitWords(raw.substr(0, hash));
    // An object line needs its three fields; a shorter one stays text and the compiler says why.
    if (words.size() >= 3 && looksLikeObject(words[0])) {
      line.isObject = true;
      ObjectLine& o = line.object;
      o.where = words[0];
      o.name = words[1];
      o.height = words[2];
      for (size_t i = 3; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.rfind("p=", 0) == 0)
          o.params = w.substr(2);
        else if (w.rfind("v=", 0) == 0)
          o.speed = w.substr(2);
        else if (w == "flip")
          o.flip = true;
        else
          o.length = w;  // the compiler takes the last of several
      }
      if (hash != std::string::npos) o.comment = raw.substr(hash);
    }
    source.lines.push_back(std::move(line));
  }
  return source;
}

std::string writeObjectLine(const ObjectLine& o) {
  std::string line = pad(o.where, 7) + pad(o.name, 11) + o.height;
  if (!o.length.empty() || !o.params.empty() || !o.speed.empty() || o.flip || !o.comment.empty())
    line = pad(line, 26);
  std::string rest;
  auto add = [&rest](const std::string& w) { rest += (rest.empty() ? "" : " ") + w; };
  if (!o.length.empty()) add(o.length);
  if (!o.params.empty()) add("p=" + o.params);
  if (!o.speed.empty()) add("v=" + o.speed);
  if (o.flip) add("flip");
  line += rest;
  if (!o.comment.empty()) line = (rest.empty() ? line : line + " ") + o.comment;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string LevelSource::write() const {
  std::string out;
  for (const auto& line : lines)
    out += (line.isObject && line.text.empty() ? writeObjectLine(line.object) : line.text) + "\n";
  return out;
}

}  // namespace editor
