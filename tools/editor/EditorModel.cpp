/*
 * Holds one level as a list of source lines and edits it by copying: an edit alters a copy and
 * hands it to change(), which stacks the old source for undo, lays the course out again, bumps the
 * revision and writes the journal. undo() and redo() pass sources between two stacks and do the
 * same follow-up. open() has to come first, as it fills the source and the layout. Lines are named
 * by index, so an index holds only until lines are inserted or removed.
 */
#include "tools/editor/EditorModel.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <utility>

#include "engine/storage/AtomicFile.h"
#include "tools/editor/Subprocess.h"

namespace editor {

namespace {

// The number after a relative form's sign ("+3" → 3, ">" → 0, "^-0.2" → -0.2).
double offsetOf(const std::string& token) {
  std::string rest = token.substr(1);
  return rest.empty() ? 0.0 : std::strtod(rest.c_str(), nullptr);
}

std::string relative(char form, double offset) {
  // An offset this close to zero leaves the bare sign, "^" and not "^0". The "+" form is not in
  // the test and keeps its number.
  if (std::fabs(offset) < 5e-5 && (form == '^' || form == '=' || form == '>'))
    return std::string(1, form);
  std::string n = formatNumber(offset);
  // "^" and "=" take an explicit plus, so 0.3 gives "^+0.3"; a negative offset brings its own
  // minus, as in "^-0.2". offsetOf reads both back.
  return std::string(1, form) + ((form == '^' || form == '=') && offset > 0 ? "+" : "") + n;
}

bool isRelative(const std::string& token) {
  return !token.empty() && std::string("+>^=").find(token[0]) != std::string::npos;
}

// The first line of the compiler's complaint, without its "[levels] path: " prefix.
std::string compilerReason(const std::string& errors) {
  std::string line = errors.substr(0, errors.find('\n'));
  size_t at = line.find(".lvl: ");
  return at == std::string::npos ? line : line.substr(at + 6);
}

}  // namespace

std::string newLevelText(const std::string& groundName) {
  // Pads the name to 11 columns: "Grass" gets 6 spaces. A name of 10 or more characters gets one,
  // which still parts it from the next field.
  return "title A new level\nspeed 3\n\n# the landing strip under the falling player\n-3     " +
         groundName + std::string(groundName.size() < 10 ? 11 - groundName.size() : 1, ' ') +
         "-1     14\n";
}

EditorModel::EditorModel(levels::Catalogue catalogue, EditorFiles files)
    : catalogue_(std::move(catalogue)), files_(std::move(files)) {}

void EditorModel::open() {
  auto text = engine::readWholeFile(files_.source);
  std::string start = text ? *text : newLevelText("Grass");
  // With no file savedText_ stays empty while the text does not, so a new level is dirty from the
  // start.
  savedText_ = text ? *text : "";
  source_ = LevelSource::parse(start);
  undo_.clear();
  redo_.clear();
  journal_.reset();
  auto journal = engine::readWholeFile(journalPath());
  if (journal && *journal != start) journal_ = journal;
  relayout();
  ++revision_;
}

void EditorModel::relayout() { layout_ = layOut(source_, catalogue_); }

void EditorModel::writeJournal() {
  // A journal that cannot be written costs only the crash safety, never the edit.
  std::string why = engine::writeFileAtomically(journalPath(), text(), engine::WriteDurability::ProcessSafe);
  if (!why.empty()) std::fprintf(stderr, "[editor] journal %s: %s\n", journalPath().c_str(), why.c_str());
}

void EditorModel::change(LevelSource next) {
  // An edit that alters nothing costs no undo step and no revision, and leaves the redo stack
  // alone.
  if (next == source_) return;
  // source_ is moved from here until next is moved in below, so nothing in between may read it.
  undo_.push_back(std::move(source_));
  if (undo_.size() > kUndoSteps) undo_.pop_front();
  redo_.clear();
  source_ = std::move(next);
  relayout();
  ++revision_;
  writeJournal();
}

double EditorModel::snap(double v) const {
  // On a grid of 0.1, 1.234 becomes round(12.34) * 0.1 = 1.2.
  return grid_ > 0 ? std::round(v / grid_) * grid_ : v;
}

size_t EditorModel::place(const std::string& name, double d, double top, int list,
                          const std::string& params) {
  LevelSource next = source_;
  SourceLine line;
  line.isObject = true;  // no text: written from its fields
  line.object.where = formatNumber(snap(d));
  line.object.name = name;
  line.object.height = formatNumber(snap(top));
  line.object.params = params;
  // The end of its course: before the header of the next list, else the end of the file.
  size_t at = next.lines.size();
  if (list >= 0) {
    // Set once the wanted header is passed; the next header, whatever its number, then marks where
    // the list ends. For list 0 that is the "list 1" line.
    bool inside = false;
    for (size_t i = 0; i < next.lines.size(); ++i) {
      if (next.lines[i].isObject || firstWord(next.lines[i].text) != "list") continue;
      std::string words = next.lines[i].text.substr(0, next.lines[i].text.find('#'));
      int n = std::atoi(words.substr(words.find("list") + 4).c_str());
      if (inside) {
        at = i;
        break;
      }
      inside = n == list;
    }
  }
  // Blank lines that close the file stay after it.
  auto blank = [](const SourceLine& l) {
    return !l.isObject && l.text.find_first_not_of(" \t") == std::string::npos;
  };
  if (at == next.lines.size())
    while (at > 0 && blank(next.lines[at - 1])) --at;
  next.lines.insert(next.lines.begin() + long(at), line);
  change(std::move(next));
  return at;
}

bool EditorModel::move(size_t line, double dd, double dtop) {
  const PlacedObject* placed = layout_.onLine(line);
  if (!placed) return false;
  LevelSource next = source_;
  // A line without text is written from its fields; the old text would bring the old position
  // back.
  next.lines[line].text.clear();
  ObjectLine& o = next.lines[line].object;
  if (dd != 0) {
    // The offset is snapped, not the final place: "+3" moved by 0.52 on a 0.1 grid becomes "+3.5".
    if (isRelative(o.where))
      o.where = relative(o.where[0], snap(offsetOf(o.where) + dd));
    else
      o.where = formatNumber(snap(placed->d + dd));
  }
  if (dtop != 0) {
    if (isRelative(o.height) && o.name != "Dark")
      o.height = relative(o.height[0], snap(offsetOf(o.height) + dtop));
    else
      o.height = formatNumber(snap(placed->top + dtop));
  }
  change(std::move(next));
  return true;
}

bool EditorModel::moveTo(size_t line, double d, double top) {
  const PlacedObject* placed = layout_.onLine(line);
  if (!placed) return false;
  // Works as a difference from the laid-out place, so a coordinate that already fits passes 0 and
  // keeps its token as written.
  return move(line, d - placed->d, top - placed->top);
}

bool EditorModel::setValues(size_t line, const ObjectLine& values) {
  if (line >= source_.lines.size() || !source_.lines[line].isObject) return false;
  LevelSource next = source_;
  next.lines[line].object = values;
  next.lines[line].text.clear();
  change(std::move(next));
  return true;
}

bool EditorModel::remove(size_t line) {
  if (line >= source_.lines.size()) return false;
  LevelSource next = source_;
  next.lines.erase(next.lines.begin() + long(line));
  change(std::move(next));
  return true;
}

bool EditorModel::insertText(size_t at, const std::string& text) {
  if (at > source_.lines.size()) return false;
  LevelSource next = source_;
  // The text may hold several lines; they go in together as one undo step.
  auto parsed = LevelSource::parse(text + "\n");
  next.lines.insert(next.lines.begin() + long(at), parsed.lines.begin(), parsed.lines.end());
  change(std::move(next));
  return true;
}

bool EditorModel::setText(size_t line, const std::string& text) {
  if (line >= source_.lines.size()) return false;
  LevelSource next = source_;
  auto parsed = LevelSource::parse(text + "\n");
  // Text that parses to more than one line is refused, since it would shift the index of the lines
  // below.
  if (parsed.lines.size() != 1) return false;
  next.lines[line] = parsed.lines[0];
  change(std::move(next));
  return true;
}

namespace {

// The number of a "list N" line, -1 for any other line.
int listNumberOf(const SourceLine& line) {
  if (line.isObject || firstWord(line.text) != "list") return -1;
  std::string words = line.text.substr(0, line.text.find('#'));
  char* end = nullptr;
  const char* digits = words.c_str() + words.find("list") + 4;
  long n = std::strtol(digits, &end, 10);
  // "list" with no digits or with a negative number does not count as a header.
  return end == digits || n < 0 ? -1 : int(n);
}

}  // namespace

int EditorModel::listCount() const {
  int n = 0;
  for (const auto& line : source_.lines) n += listNumberOf(line) >= 0;
  return n;
}

std::optional<size_t> EditorModel::listHeaderLine(int list) const {
  for (size_t i = 0; i < source_.lines.size(); ++i)
    if (listNumberOf(source_.lines[i]) == list && list >= 0) return i;
  return std::nullopt;
}

std::optional<size_t> EditorModel::listSpeedLine(int list) const {
  auto header = listHeaderLine(list);
  if (!header) return std::nullopt;
  for (size_t i = *header + 1; i < source_.lines.size(); ++i) {
    // Stops at the next header, so a list with no speed line does not pick up its neighbour's.
    if (listNumberOf(source_.lines[i]) >= 0) break;
    if (!source_.lines[i].isObject && firstWord(source_.lines[i].text) == "speed") return i;
  }
  return std::nullopt;
}

bool EditorModel::removeList(int list) {
  auto header = listHeaderLine(list);
  if (!header) return false;
  size_t end = *header + 1;
  while (end < source_.lines.size() && listNumberOf(source_.lines[end]) < 0) ++end;
  LevelSource next = source_;
  next.lines.erase(next.lines.begin() + long(*header), next.lines.begin() + long(end));
  for (auto& line : next.lines) {
    int n = listNumberOf(line);
    // Passes over ordinary lines too, as they give -1. After removing list 1 of 0, 1, 2, the
    // header "list 2" becomes "list 1".
    if (n <= list) continue;
    size_t hash = line.text.find('#');
    std::string comment = hash == std::string::npos ? "" : "   " + line.text.substr(hash);
    line = LevelSource::parse("list " + std::to_string(n - 1) + comment + "\n").lines[0];
  }
  change(std::move(next));
  return true;
}

bool EditorModel::undo() {
  if (undo_.empty()) return false;
  // Does not go through change(), which would clear the redo stack being filled here.
  redo_.push_back(std::move(source_));
  source_ = std::move(undo_.back());
  undo_.pop_back();
  relayout();
  ++revision_;
  writeJournal();
  return true;
}

bool EditorModel::redo() {
  if (redo_.empty()) return false;
  undo_.push_back(std::move(source_));
  source_ = std::move(redo_.back());
  redo_.pop_back();
  relayout();
  ++revision_;
  writeJournal();
  return true;
}

void EditorModel::takeJournal() {
  if (!journal_) return;
  std::string text = *journal_;
  journal_.reset();
  change(LevelSource::parse(text));
}

void EditorModel::dropJournal() {
  journal_.reset();
  ::unlink(journalPath().c_str());
}

SaveResult EditorModel::save(const std::string& provenReplay) {
  SaveResult out;
  std::string now = text();
  auto before = engine::readWholeFile(files_.source);
  // The backup is renewed only when the file's text differs, so saving the same text twice keeps
  // the older version in it.
  if (before && *before != now) {
    std::string why = engine::writeFileAtomically(files_.source + ".bak", *before);
    if (!why.empty()) {
      out.message = "Not saved: cannot keep the backup " + files_.source + ".bak: " + why;
      return out;
    }
  }
  std::string why = engine::writeFileAtomically(files_.source, now);
  if (!why.empty()) {
    out.message = "Not saved: " + files_.source + ": " + why;
    return out;
  }
  out.saved = true;
  // The text is on disk now, so the journal can go before the compiler runs; a failed compile
  // loses no edit.
  savedText_ = now;
  ::unlink(journalPath().c_str());
  journal_.reset();

  // The compiler writes beside the target and rename puts the result in place in one step, so a
  // failed compile leaves the previous level file as it was.
  std::string temp = files_.compiled + ".tmp-" + std::to_string(getpid());
  Subprocess compiler;
  auto run = compiler.run({files_.python, files_.compiler, "--file", files_.source, temp});
  if (run.exitCode != 0) {
    ::unlink(temp.c_str());
    out.message = "Saved; not compiled: " +
                  (run.errors.empty() ? "the compiler did not run" : compilerReason(run.errors));
    return out;
  }
  if (std::rename(temp.c_str(), files_.compiled.c_str()) != 0) {
    ::unlink(temp.c_str());
    out.message = "Saved; not compiled: cannot write " + files_.compiled;
    return out;
  }
  out.compiled = true;
  out.message = "Saved and compiled";
  if (!provenReplay.empty() && !files_.replay.empty()) {
    auto replay = engine::readWholeFile(provenReplay);
    std::string whyReplay = replay ? engine::writeFileAtomically(files_.replay, *replay) : "no replay";
    out.replayKept = whyReplay.empty();
    out.message += out.replayKept ? ", replay kept" : "; replay not kept: " + whyReplay;
  }
  return out;
}

}  // namespace editor
