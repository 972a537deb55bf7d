/*
 * Parses a jwc JSON document into a TJGdata and separately checks that its texts can be written in
 * the chosen encoding. Document dispatches the top members; header values go straight into g,
 * while an entity is first gathered into a Fields, checked against the rule of its kind and only
 * then appended by Store. What an entity leaves out is taken from the current settings and text
 * styles in g at that moment, so header values read after an entity don't reach it. CheckEncodable
 * works on the filled TJGdata and relies on the header's encoding flag and on the entity index
 * that Store builds.
 */
#include "tools/jwc/AnswerJson.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "tools/jwc/DrawingJson.h"

namespace {

// The members an entity may have, each a slot of Fields.
enum Slot : int {
  // the attributes, in TJwwEntAttr's order after IPNo
  kLayerGroup,
  kLayer,
  kColour,
  kLineType,
  kWidth,
  kFlags,
  kIndexedPoint,
  // other integers
  kCurve,
  kCc,
  kStyle,
  kCode,
  kSolidColour,
  // numbers
  kX1,
  kY1,
  kX2,
  kY2,
  kX3,
  kY3,
  kX4,
  kY4,
  kX,
  kY,
  kR,
  kStart,
  kEnd,
  kFlatness,
  kTilt,
  kTextWidth,
  kTextHeight,
  kTextSpacing,
  kScale,
  kAngle,
  kSweep,
  kInnerRadius,
  // texts
  kRecord,
  kFont,
  kText,
  kName,
  // a dimension's parts
  kLineObject,
  // Has no entry in kSlotNames: ReadFields switches from kText to this slot when the value of
  // "text" is an object.
  kTextObject,
  kKind,
  // Must stay at 64 or less, since a slot is a bit position in Mask, and within signed char, which
  // SlotIndex and after_ store.
  kSlotCount
};
// The enum's order carries the value types: slots below kFirstNumber are integers, those from
// there up to kFirstText are doubles, and those from kFirstText up to kLineObject are texts.
// Fields sizes its arrays from these bounds and ReadFields picks the JSON type by them, so a new
// member has to go into the right group.
constexpr int kFirstNumber = kX1, kFirstText = kRecord;

struct SlotName {
  std::string_view name;
  Slot slot;
};
constexpr SlotName kSlotNames[] = {
    {"kind", kKind},
    {"layerGroup", kLayerGroup},
    {"layer", kLayer},
    {"colour", kColour},
    {"lineType", kLineType},
    {"width", kWidth},
    {"flags", kFlags},
    {"indexedPoint", kIndexedPoint},
    {"x1", kX1},
    {"y1", kY1},
    {"x2", kX2},
    {"y2", kY2},
    {"curve", kCurve},
    {"x", kX},
    {"y", kY},
    {"r", kR},
    {"x3", kX3},
    {"y3", kY3},
    {"x4", kX4},
    {"y4", kY4},
    {"start", kStart},
    {"end", kEnd},
    {"flatness", kFlatness},
    {"tilt", kTilt},
    {"record", kRecord},
    {"cc", kCc},
    {"style", kStyle},
    {"textWidth", kTextWidth},
    {"textHeight", kTextHeight},
    {"textSpacing", kTextSpacing},
    {"font", kFont},
    {"text", kText},
    {"scale", kScale},
    {"angle", kAngle},
    {"code", kCode},
    {"line", kLineObject},
    {"name", kName},
    {"solidColour", kSolidColour},
    {"sweep", kSweep},
    {"innerRadius", kInnerRadius},
};

// Each slot's name ("text" for the text object too: kText's).
constexpr auto kNameOfSlot = [] {
  std::array<std::string_view, kSlotCount> names{};
  for (const auto& s : kSlotNames) names[static_cast<std::size_t>(s.slot)] = s.name;
  names[kTextObject] = "text";
  return names;
}();

std::string_view NameOf(int slot) { return kNameOfSlot[static_cast<std::size_t>(slot)]; }

// The names in a small open table keyed by length and the first two bytes,
// so that a lookup nearly always compares with one name only.
class SlotIndex {
 public:
  // Collisions move on to the next free place. "x1" gives 2*37 + 120*7 + 49 = 963 and "r" gives 37
  // + 114*7 = 835, both 67 modulo 128; with "x2" already at 68, "r" ends up at 69. The free mark
  // is -1 because 0 is a real slot.
  SlotIndex() {
    slots_.fill(-1);
    for (const auto& s : kSlotNames) {
      std::size_t at = Key(s.name);
      while (slots_[at] >= 0) at = (at + 1) % kSize;
      slots_[at] = static_cast<signed char>(s.slot);
    }
  }
  // Follows the same steps as the constructor and stops at the first free place, so the table must
  // never become full or an unknown name would loop forever.
  int Find(std::string_view name) const {
    for (std::size_t at = Key(name);; at = (at + 1) % kSize) {
      const int slot = slots_[at];
      if (slot < 0) return -1;
      const std::string_view known = kNameOfSlot[static_cast<std::size_t>(slot)];
      if (known.size() == name.size()) {
        std::size_t i = 0;  // short names: a loop beats a call of memcmp
        while (i < name.size() && known[i] == name[i]) ++i;
        if (i == name.size()) return slot;
      }
    }
  }

 private:
  static constexpr std::size_t kSize = 128;  // a power of two, three times the names
  static std::size_t Key(std::string_view name) {
    const auto b = [&name](std::size_t i) {
      return i < name.size() ? static_cast<unsigned char>(name[i]) : 0u;
    };
    return (name.size() * 37 + b(0) * 7 + b(1)) % kSize;
  }
  std::array<signed char, kSize> slots_;
};

// The table is built on the first call and then shared.
int SlotOf(std::string_view name) {
  static const SlotIndex index;
  return index.Find(name);
}

// The kind code of a kind's name; 0 for none.
int KindOf(std::u16string_view name) {
  for (int code = 1; code <= 15; ++code) {
    const std::string_view n = KindName(code);
    if (name.size() == n.size() && name[0] == n[0] &&
        std::equal(n.begin(), n.end(), name.begin())) {
      return code;
    }
  }
  return 0;
}

using Mask = std::uint64_t;
// The 1 has to be 64 bits wide before the shift: kKind, for instance, is slot 40.
constexpr Mask Bit(int slot) { return Mask{1} << slot; }
template <class... S>
constexpr Mask Bits(S... slots) {
  return (Bit(slots) | ...);
}
constexpr Mask kAttributes =
    Bits(kLayerGroup, kLayer, kColour, kLineType, kWidth, kFlags, kIndexedPoint);
constexpr Mask kLineNeeds = Bits(kX1, kY1, kX2, kY2);
constexpr Mask kLineMay = kAttributes | kLineNeeds | Bit(kCurve);
constexpr Mask kTextNeeds = Bits(kX1, kY1, kX2, kY2, kText);
constexpr Mask kTextMay = kAttributes | kTextNeeds |
                          Bits(kRecord, kCc, kStyle, kTextWidth, kTextHeight, kTextSpacing, kFont);
constexpr Mask kCurvedNeeds = Bits(kX, kY, kR, kFlatness, kTilt, kStart, kSweep);

// Entity indexes the table below with the code from KindOf, so its rows must keep the order of
// KindName's codes. A member in may but not in needs is optional, such as solidColour, which Store
// then takes as 0.
struct KindRule {
  Mask needs, may;  // may: without the attributes and kind
};
// By kind code; 0 is no kind.
constexpr std::array<KindRule, 16> kKindRules = {{
    {0, 0},
    {kLineNeeds, kLineMay},
    {Bits(kX, kY, kR), Bits(kX, kY, kR)},
    {Bits(kX, kY, kR, kStart, kEnd, kFlatness, kTilt),
     Bits(kX, kY, kR, kStart, kEnd, kFlatness, kTilt)},
    {kTextNeeds, kTextMay},
    {Bits(kX, kY), Bits(kX, kY)},
    {Bits(kX, kY, kScale, kAngle, kCode), Bits(kX, kY, kScale, kAngle, kCode)},
    {Bits(kLineObject, kTextObject), Bits(kLineObject, kTextObject)},
    {Bits(kX, kY, kName), Bits(kX, kY, kName)},
    {Bits(kX1, kY1, kX2, kY2), Bits(kX1, kY1, kX2, kY2, kSolidColour)},
    {Bits(kX1, kY1, kX2, kY2, kX3, kY3), Bits(kX1, kY1, kX2, kY2, kX3, kY3, kSolidColour)},
    {Bits(kX1, kY1, kX2, kY2, kX3, kY3, kX4, kY4),
     Bits(kX1, kY1, kX2, kY2, kX3, kY3, kX4, kY4, kSolidColour)},
    {kCurvedNeeds | Bit(kCode), kCurvedNeeds | Bits(kCode, kSolidColour)},
    {kCurvedNeeds | Bit(kCode), kCurvedNeeds | Bits(kCode, kSolidColour)},
    {kCurvedNeeds | Bit(kInnerRadius), kCurvedNeeds | Bits(kInnerRadius, kSolidColour)},
    {kCurvedNeeds | Bit(kInnerRadius), kCurvedNeeds | Bits(kInnerRadius, kSolidColour)},
}};

// The members of one object as read; has marks those given.
struct Fields {
  // Clearing this and kind is all that ReadFields does to empty a Fields; the arrays keep values
  // of earlier objects, so a slot means something only while its bit is set.
  Mask has = 0;
  int kind = 0;
  std::array<int, kFirstNumber> ints{};
  std::array<double, kFirstText - kFirstNumber> nums{};
  std::array<std::u16string, kLineObject - kFirstText> texts;

  bool Has(int slot) const { return (has >> slot) & 1; }
  int Int(int slot, int fallback) const { return Has(slot) ? ints[slot] : fallback; }
  double Num(int slot, double fallback = 0) const {
    return Has(slot) ? nums[slot - kFirstNumber] : fallback;
  }
  // Unlike Int and Num this doesn't look at has: the caller must know that the member was given,
  // by Has or because Check demanded it.
  const std::u16string& Text(int slot) const { return texts[slot - kFirstText]; }
};

// Keeps references to the reader and the drawing, so both must outlive it. The drawing is filled
// while reading, and a failure leaves in it what was stored up to then.
class AnswerReader {
 public:
  AnswerReader(JsonReader& r, TJGdata& g) : r_(r), g_(g) {}

  bool Document();

 private:
  void Header();
  void Current();
  void TextStyles();
  void LayerGroups();
  void Rgb();
  void IndexedPoints();
  void Entities();
  void Entity();
  void ReadFields(Fields& f, bool part);
  void Check(const Fields& f, Mask needs, Mask may, std::string_view kind);
  void Store(const Fields& f);
  TJwwEntAttr Attributes(const Fields& f, const TJwwEntAttr& fallback) const;
  TJwwEntLine Line(const Fields& f, const TJwwEntAttr& fallback) const;
  TJwwEntText Text(const Fields& f, const TJwwEntAttr& fallback) const;
  TJwwEntAttr CurrentAttributes() const;

  int Int() { return r_.Integer(INT_MIN, INT_MAX); }
  int Layer() { return r_.Integer(0, 15); }
  // Being noreturn, it lets callers go on without a return or an else, as Header does before it
  // dereferences its pointer; r_.Fail must therefore never return.
  [[noreturn]] void Unknown() { r_.Fail("an unknown member", "不明なメンバーです"); }
  // The array readers call this twice: with n + 1 before storing an entry beyond the end, which
  // keeps the index within the fixed tables, and with the final n to refuse a short array. An
  // eleventh text style is thus reported as 11 where 10 are expected, however many follow.
  void Count(std::size_t given, std::size_t wanted) {
    if (given != wanted) {
      r_.Fail(std::to_string(wanted) + " entries are expected, not " + std::to_string(given),
              std::to_string(wanted) + " 個の要素が必要です (" + std::to_string(given) + " 個)");
    }
  }

  JsonReader& r_;
  TJGdata& g_;
  // Shared by all the nested loops, so reading an inner object overwrites it; it must be tested
  // before the member's value is read.
  std::string_view name_;
  // A dimension's parts need their own Fields because they are read while top_ is still being
  // filled. As members rather than locals, they let the strings keep their buffers from one entity
  // to the next.
  Fields top_, line_, text_;
  // The slot that came after each slot (kSlotCount: the object's start) in
  // the last object: the guess for the next name.
  std::array<signed char, kSlotCount + 1> after_ = [] {
    std::array<signed char, kSlotCount + 1> none{};
    none.fill(-1);
    return none;
  }();
  // The header's wish to replace characters that can't be encoded; it is only handed back by
  // Document and changes nothing in the reading.
  bool replace_ = false;
};

// Members may come in any order, so a missing format or version can only be told after the loop.
// Returns the header's replaceUnencodable, false if it wasn't given.
bool AnswerReader::Document() {
  bool format = false, version = false;
  r_.BeginObject();
  while (r_.NextMember(name_)) {
    if (name_ == "format") {
      if (r_.String() != u"jwc") r_.Fail("\"jwc\" is expected", "\"jwc\" が必要です");
      format = true;
    } else if (name_ == "version") {
      if (r_.Integer(1, 1) != 1) Unknown();
      version = true;
    } else if (name_ == "header") {
      Header();
    } else if (name_ == "entities") {
      Entities();
    } else {
      Unknown();
    }
  }
  if (!format)
    r_.FailMember("format", "missing: not a jwc document",
                  "がありません: jwc の文書ではありません");
  if (!version) r_.FailMember("version", "missing", "がありません");
  r_.End();
  return replace_;
}

// A member that is absent leaves its field in g as the caller set it, so the defaults are the
// caller's.
void AnswerReader::Header() {
  r_.BeginObject();
  while (r_.NextMember(name_)) {
    if (name_ == "encoding") {
      const std::u16string& e = r_.String();
      if (e != u"ansi" && e != u"utf-8") {
        r_.Fail("\"ansi\" or \"utf-8\" is expected", "\"ansi\" か \"utf-8\" が必要です");
      }
      // CheckEncodable later uses this flag to choose the encoding it tests against.
      g_.MojiCode = e == u"utf-8";
    } else if (name_ == "replaceUnencodable") {
      replace_ = r_.Bool();
    } else if (name_ == "paperCoordinates") {
      g_.Zusun = r_.Bool();
    } else if (name_ == "widths") {
      g_.WidF = r_.Bool();
    } else if (name_ == "axisAngle") {
      g_.Jikukaku = r_.Number();
    } else if (name_ == "drawingFile") {
      g_.ZumenFile = r_.String();
    } else if (name_ == "paper") {
      r_.BeginObject();
      while (r_.NextMember(name_)) {
        if (name_ == "width") {
          g_.ZumenXsize = r_.Number();
        } else if (name_ == "height") {
          g_.ZumenYsize = r_.Number();
        } else {
          Unknown();
        }
      }
    } else if (name_ == "area") {
      r_.BeginObject();
      while (r_.NextMember(name_)) {
        double* v = name_ == "x1"   ? &g_.AreaX1
                    : name_ == "y1" ? &g_.AreaY1
                    : name_ == "x2" ? &g_.AreaX2
                    : name_ == "y2" ? &g_.AreaY2
                                    : nullptr;
        // Leaves the function for an unknown name, so the null pointer is never written through.
        if (!v) Unknown();
        *v = r_.Number();
      }
    } else if (name_ == "current") {
      Current();
    } else if (name_ == "textStyles") {
      TextStyles();
    } else if (name_ == "layerGroups") {
      LayerGroups();
    } else if (name_ == "rgb") {
      Rgb();
    } else if (name_ == "indexedPoints") {
      IndexedPoints();
    } else if (name_ == "indexedPointRecords") {
      // Taken as given, without comparing it with the points in indexedPoints.
      g_.IPointN = r_.Integer(0, INT_MAX);
    } else {
      Unknown();
    }
  }
}

// Besides being part of the drawing, these values are the fallbacks for entities:
// CurrentAttributes uses the layer, colour, line type and width, and Text uses the text settings
// and the font.
void AnswerReader::Current() {
  r_.BeginObject();
  while (r_.NextMember(name_)) {
    if (name_ == "layerGroup") {
      g_.CurLGrp = Layer();
    } else if (name_ == "layer") {
      g_.CurLay = Layer();
    } else if (name_ == "colour") {
      g_.CurCol = Int();
    } else if (name_ == "lineType") {
      g_.CurLtp = Int();
    } else if (name_ == "width") {
      g_.CurWid = Int();
    } else if (name_ == "textStyle") {
      g_.CurMjs = Int();
    } else if (name_ == "textWidth") {
      g_.CurMjsW = r_.Number();
    } else if (name_ == "textHeight") {
      g_.CurMjsH = r_.Number();
    } else if (name_ == "textSpacing") {
      g_.CurMjsD = r_.Number();
    } else if (name_ == "textColour") {
      g_.CurMjsC = Int();
    } else if (name_ == "font") {
      g_.CurFont = r_.String();
    } else {
      Unknown();
    }
  }
}

void AnswerReader::TextStyles() {
  r_.BeginArray();
  std::size_t n = 0;
  while (r_.NextElement()) {
    if (n >= 10) Count(n + 1, 10);
    // The increment comes first, so styles are stored at 1 to 10 and index 0 stays untouched; Text
    // looks a style up by that same number.
    TJwwMojisyu& m = g_.Mojisyu[++n];
    r_.BeginObject();
    while (r_.NextMember(name_)) {
      if (name_ == "width") {
        m.MjsW = r_.Number();
      } else if (name_ == "height") {
        m.MjsH = r_.Number();
      } else if (name_ == "spacing") {
        m.MjsD = r_.Number();
      } else if (name_ == "colour") {
        m.MjsC = Int();
      } else {
        Unknown();
      }
    }
  }
  // The array is all or nothing: an empty one fails just as one with nine styles does.
  Count(n, 10);
}

void AnswerReader::LayerGroups() {
  r_.BeginArray();
  std::size_t lg = 0;
  while (r_.NextElement()) {
    if (lg >= 16) Count(lg + 1, 16);
    r_.BeginObject();
    while (r_.NextMember(name_)) {
      if (name_ == "scale") {
        g_.LGrpScale[lg] = r_.Number();
      } else if (name_ == "state") {
        g_.LGrpStat[lg] = Int();
      } else if (name_ == "name") {
        g_.LGrpName[lg] = r_.String();
      } else if (name_ == "layers") {
        r_.BeginArray();
        std::size_t l = 0;
        while (r_.NextElement()) {
          if (l >= 16) Count(l + 1, 16);
          // Layers lie flat, 16 to a group, both counted from 0: layer 3 of group 2 is at 2*16 + 3
          // = 35.
          const std::size_t at = lg * 16 + l++;
          r_.BeginObject();
          while (r_.NextMember(name_)) {
            if (name_ == "state") {
              g_.LayStat[at] = Int();
            } else if (name_ == "name") {
              g_.LayName[at] = r_.String();
            } else {
              Unknown();
            }
          }
        }
        Count(l, 16);
      } else {
        Unknown();
      }
    }
    ++lg;
  }
  Count(lg, 16);
}

void AnswerReader::Rgb() {
  r_.BeginArray();
  std::size_t n = 0;
  while (r_.NextElement()) {
    if (n >= 356) Count(n + 1, 356);
    // Stored from index 1 to 356, like the text styles.
    g_.RGB[++n] = Int();
  }
  Count(n, 356);
}

void AnswerReader::IndexedPoints() {
  // The position in this table is the value stored in sta, "ln" giving 2 for example, so the order
  // must not change.
  static constexpr std::u16string_view kSuffix[5] = {u"", u"-", u"ln", u"ci", u"ch"};
  r_.BeginArray();
  while (r_.NextElement()) {
    TJwwIndPoint p;
    p.flg = true;
    // 0 can stand for "not given" because the accepted range starts at 1.
    int number = 0;
    r_.BeginObject();
    while (r_.NextMember(name_)) {
      if (name_ == "number") {
        number = r_.Integer(1, 99);
      } else if (name_ == "x") {
        p.x = r_.Number();
      } else if (name_ == "y") {
        p.y = r_.Number();
      } else if (name_ == "suffix") {
        const std::u16string& s = r_.String();
        int sta = -1;
        for (int i = 0; i < 5; ++i) {
          if (s == kSuffix[i]) sta = i;
        }
        if (sta < 0) {
          r_.Fail("\"\", \"-\", \"ln\", \"ci\" or \"ch\" is expected",
                  "\"\", \"-\", \"ln\", \"ci\", \"ch\" のどれかが必要です");
        }
        p.sta = sta;
      } else {
        Unknown();
      }
    }
    if (number == 0) r_.FailMember("number", "missing", "がありません");
    // Stored only after the whole object is read, since the number may come after the coordinates.
    // A second point with the same number replaces the first.
    g_.IPoints[static_cast<std::size_t>(number)] = p;
  }
}

void AnswerReader::Entities() {
  r_.BeginArray();
  while (r_.NextElement()) Entity();
}

// Reads one object into f, with part set for the line and text objects inside a dimension. A part
// may hold neither a kind nor a line object, and its text has to be a string, so the recursion
// goes one level deep. Whether the members suit the kind is left to Check.
void AnswerReader::ReadFields(Fields& f, bool part) {
  f.has = 0;
  f.kind = 0;
  r_.BeginObject();
  int previous = kSlotCount;
  for (;;) {
    // Objects of a kind tend to list their members in the same order, so the name that followed
    // last time is offered first. After one entity with x1 and then y1, the next x1 leads to the
    // guess y1 without a table lookup. A wrong guess costs only the call of SlotOf.
    const int guess = after_[static_cast<std::size_t>(previous)];
    bool guessed = false;
    if (!r_.NextMember(name_, guess >= 0 ? NameOf(guess) : std::string_view(), guessed)) break;
    int slot = guessed ? guess : SlotOf(name_);
    if (slot < 0) Unknown();
    // Recorded before an object text changes slot to kTextObject, so that kText stays the value
    // learned.
    after_[static_cast<std::size_t>(previous)] = static_cast<signed char>(slot);
    previous = slot;
    if (slot == kKind) {
      if (part) Unknown();
      const std::u16string& k = r_.String();
      // An empty name must not reach KindOf, whose comparison may read name[0].
      f.kind = k.empty() ? 0 : KindOf(k);
      if (f.kind == 0) {
        std::string shown;
        // Characters beyond ASCII become '?' one UTF-16 unit at a time, which keeps the message
        // plain ASCII here; a surrogate pair shows as two.
        for (char16_t u : k) shown += u < 0x80 ? static_cast<char>(u) : '?';
        r_.Fail("an unknown kind \"" + shown + "\"", "不明な種類 \"" + shown + "\" です");
      }
    } else if (slot == kLineObject) {
      if (part) Unknown();
      // The nested call overwrites name_ and adds to after_, but slot and previous are local, so
      // the outer object carries on where it was.
      ReadFields(line_, true);
      Check(line_, kLineNeeds, kLineMay, "line");
    } else if (slot == kText && !part && r_.Peek() == JsonReader::Type::Object) {
      slot = kTextObject;
      ReadFields(text_, true);
      Check(text_, kTextNeeds, kTextMay, "text");
    } else if (slot == kRecord) {
      const std::u16string& s = r_.String();
      int no = -1;
      for (int i = 0; i < 10; ++i) {
        const std::string_view n = kTextRecords[i];
        if (s.size() == n.size() && std::equal(n.begin(), n.end(), s.begin())) no = i;
      }
      if (no < 0) {
        r_.Fail(
            "a text record (\"ch\", \"cv\", \"cs\", \"cr\", \"co\", \"cp\", \"ct\", \"ck\", "
            "\"cz\", \"c2\") is expected",
            "文字のレコード (\"ch\", \"cv\", \"cs\", \"cr\", \"co\", \"cp\", \"ct\", \"ck\", "
            "\"cz\", \"c2\") が必要です");
      }
      // The record's index is kept as a string of one unit with that value, 3 and not the digit
      // '3' for index 3, so that it fits among the texts; Text reads it back with [0].
      f.texts[kRecord - kFirstText].assign(1, static_cast<char16_t>(no));
    } else if (slot >= kFirstText) {
      // The remaining tests go down the enum from the top, and are right only because kind, line,
      // object text and record were dealt with above.
      f.texts[slot - kFirstText] = r_.String();
    } else if (slot >= kFirstNumber) {
      f.nums[slot - kFirstNumber] = r_.Number();
    } else {
      f.ints[slot] = slot == kLayerGroup || slot == kLayer ? Layer()
                     : slot == kFlags                      ? r_.Integer(0, 31)
                     : slot == kCc                         ? r_.Integer(0, 8)
                     : slot == kCurve                      ? r_.Integer(0, INT_MAX)
                                                           : Int();
    }
    // Uses slot as it stands now, so an object text marks kTextObject and leaves kText unset.
    f.has |= Bit(slot);
  }
}

// Strays are what was given outside may, the attributes and kind being allowed in any case;
// missing is what needs asks for and has lacks. Strays are reported first, in slot order: a line
// with an r and no y2 is told about the r.
void AnswerReader::Check(const Fields& f, Mask needs, Mask may, std::string_view kind) {
  const Mask stray = f.has & ~(may | kAttributes | Bit(kKind));
  const Mask missing = needs & ~f.has;
  if (!stray && !missing) return;
  for (int s = 0; s < kSlotCount; ++s) {
    if ((stray >> s) & 1) {
      r_.FailMember(NameOf(s), "not a member of a " + std::string(kind),
                    std::string(kind) + " にはないメンバーです");
    }
  }
  for (int s = 0; s < kSlotCount; ++s) {
    if ((missing >> s) & 1) {
      r_.FailMember(NameOf(s), "missing", "がありません");
    }
  }
}

// Flags and indexed point have no current value and keep the defaults of TJwwEntAttr.
TJwwEntAttr AnswerReader::CurrentAttributes() const {
  TJwwEntAttr a;
  a.LGrp = g_.CurLGrp, a.Lay = g_.CurLay, a.Col = g_.CurCol, a.Ltp = g_.CurLtp, a.Wid = g_.CurWid;
  return a;
}

TJwwEntAttr AnswerReader::Attributes(const Fields& f, const TJwwEntAttr& d) const {
  TJwwEntAttr a;
  a.LGrp = f.Int(kLayerGroup, d.LGrp);
  a.Lay = f.Int(kLayer, d.Lay);
  a.Col = f.Int(kColour, d.Col);
  a.Ltp = f.Int(kLineType, d.Ltp);
  a.Wid = f.Int(kWidth, d.Wid);
  a.Attr = f.Int(kFlags, d.Attr);
  a.IPNo = f.Int(kIndexedPoint, d.IPNo);
  return a;
}

// Serves line entities and the line part of a dimension alike; only the fallback differs. The
// coordinates are certain to be there, as Check demands them in both cases.
TJwwEntLine AnswerReader::Line(const Fields& f, const TJwwEntAttr& d) const {
  TJwwEntLine l;
  l.att = Attributes(f, d);
  l.CrvNo = f.Int(kCurve, 0);
  l.x1 = f.Num(kX1), l.y1 = f.Num(kY1), l.x2 = f.Num(kX2), l.y2 = f.Num(kY2);
  return l;
}

TJwwEntText AnswerReader::Text(const Fields& f, const TJwwEntAttr& d) const {
  TJwwEntText t;
  // The [0] is valid because ReadFields stores exactly one unit for a record that was given.
  t.no = f.Has(kRecord) ? f.Text(kRecord)[0] : 0;
  t.cc = f.Has(kCc) ? f.ints[kCc] : 0;
  t.cn = f.Int(kStyle, g_.CurMjs);
  // A text's size and colour are its style's, as the reader gives them.
  TJwwMojisyu style{g_.CurMjsW, g_.CurMjsH, g_.CurMjsD, g_.CurMjsC};
  if (t.cn >= 1 && t.cn <= 10) style = g_.Mojisyu[static_cast<std::size_t>(t.cn)];
  // Only the colour is exchanged: without a colour member a text takes its style's, even inside a
  // dimension that has its own, while layer, line type and the rest still come from d.
  TJwwEntAttr styled = d;
  styled.Col = style.MjsC;
  t.att = Attributes(f, f.Has(kColour) ? d : styled);
  t.mw = f.Num(kTextWidth, style.MjsW);
  t.mh = f.Num(kTextHeight, style.MjsH);
  t.md = f.Num(kTextSpacing, style.MjsD);
  t.x1 = f.Num(kX1), t.y1 = f.Num(kY1), t.x2 = f.Num(kX2), t.y2 = f.Num(kY2);
  t.fo = f.Has(kFont) ? f.Text(kFont) : g_.CurFont;
  t.st = f.Text(kText);
  return t;
}

// Appends an element to the list of its kind and enters it in the drawing's common order through
// SetEntNo. The count is read before the append because it is then the new element's index. The
// reference is good only until the same vector grows again.
template <class T>
T& Add(TJGdata& g, std::vector<T>& array, int& count, int kind) {
  const int no = count;
  T& e = AppendGrowing(array, count);
  g.SetEntNo(kind, no);
  return e;
}

// Expects an f that has passed Check, so the coordinates and other needed members are present and
// Num's fallback of 0 doesn't show. What is optional here, such as the solid colour, becomes 0.
void AnswerReader::Store(const Fields& f) {
  const TJwwEntAttr a = Attributes(f, CurrentAttributes());
  const int colour = f.Int(kSolidColour, 0);
  switch (f.kind) {
    case kKindLine:
      Add(g_, g_.EntLine, g_.EntLineN, kKindLine) = Line(f, CurrentAttributes());
      break;
    case kKindCircle: {
      auto& c = Add(g_, g_.EntCirc, g_.EntCircN, kKindCircle);
      c.att = a, c.cx = f.Num(kX), c.cy = f.Num(kY), c.cr = f.Num(kR);
      break;
    }
    case kKindArc: {
      auto& c = Add(g_, g_.EntArc, g_.EntArcN, kKindArc);
      c.att = a, c.cx = f.Num(kX), c.cy = f.Num(kY), c.cr = f.Num(kR);
      c.sa = f.Num(kStart), c.ea = f.Num(kEnd), c.he = f.Num(kFlatness), c.ka = f.Num(kTilt);
      break;
    }
    case kKindText:
      Add(g_, g_.EntText, g_.EntTextN, kKindText) = Text(f, CurrentAttributes());
      break;
    case kKindPoint: {
      auto& p = Add(g_, g_.EntPnt, g_.EntPntN, kKindPoint);
      p.att = a, p.px = f.Num(kX), p.py = f.Num(kY);
      break;
    }
    case kKindMark: {
      auto& m = Add(g_, g_.EntMark, g_.EntMarkN, kKindMark);
      m.att = a, m.px = f.Num(kX), m.py = f.Num(kY), m.bai = f.Num(kScale), m.ang = f.Num(kAngle);
      m.cod = f.Int(kCode, 0);
      break;
    }
    case kKindDim: {
      auto& d = Add(g_, g_.EntDim, g_.EntDimN, kKindDim);
      // The parts come from line_ and text_ and not from f; they belong to this entity because
      // Check has demanded both objects. Passing a as the fallback gives them the dimension's
      // layer, flags and so on where they name none.
      d.att = a, d.lin = Line(line_, a), d.txt = Text(text_, a);
      break;
    }
    case kKindBlock: {
      auto& b = Add(g_, g_.EntBlk, g_.EntBlkN, kKindBlock);
      b.att = a, b.px = f.Num(kX), b.py = f.Num(kY), b.nam = f.Text(kName);
      break;
    }
    case kKindSolid2: {
      auto& s = Add(g_, g_.EntSld2, g_.EntSld2N, kKindSolid2);
      s.att = a, s.Color = colour;
      s.x1 = f.Num(kX1), s.y1 = f.Num(kY1), s.x2 = f.Num(kX2), s.y2 = f.Num(kY2);
      break;
    }
    case kKindSolid3: {
      auto& s = Add(g_, g_.EntSld3, g_.EntSld3N, kKindSolid3);
      s.att = a, s.Color = colour;
      s.x1 = f.Num(kX1), s.y1 = f.Num(kY1), s.x2 = f.Num(kX2), s.y2 = f.Num(kY2);
      s.x3 = f.Num(kX3), s.y3 = f.Num(kY3);
      break;
    }
    case kKindSolid4: {
      auto& s = Add(g_, g_.EntSld4, g_.EntSld4N, kKindSolid4);
      s.att = a, s.Color = colour;
      s.x1 = f.Num(kX1), s.y1 = f.Num(kY1), s.x2 = f.Num(kX2), s.y2 = f.Num(kY2);
      s.x3 = f.Num(kX3), s.y3 = f.Num(kY3), s.x4 = f.Num(kX4), s.y4 = f.Num(kY4);
      break;
    }
    case kKindSolidC:
    case kKindSolidE: {
      // Only the chosen call runs, so just one list grows. Binding both to one reference needs the
      // two lists to have the same element type.
      auto& s = f.kind == kKindSolidC ? Add(g_, g_.EntSldC, g_.EntSldCN, kKindSolidC)
                                      : Add(g_, g_.EntSldE, g_.EntSldEN, kKindSolidE);
      s.att = a, s.Color = colour, s.cx = f.Num(kX), s.cy = f.Num(kY), s.cr = f.Num(kR);
      s.he = f.Num(kFlatness), s.ka = f.Num(kTilt), s.sa = f.Num(kStart), s.da = f.Num(kSweep);
      s.fl = f.Int(kCode, 0);
      break;
    }
    // Takes the two kinds with an inner radius. A kind code without a case of its own would also
    // end here and be stored as kKindSolidG, so a new kind needs its case above.
    default: {
      auto& s = f.kind == kKindSolidO ? Add(g_, g_.EntSldO, g_.EntSldON, kKindSolidO)
                                      : Add(g_, g_.EntSldG, g_.EntSldGN, kKindSolidG);
      s.att = a, s.Color = colour, s.cx = f.Num(kX), s.cy = f.Num(kY), s.cr = f.Num(kR);
      s.he = f.Num(kFlatness), s.ka = f.Num(kTilt), s.sa = f.Num(kStart), s.da = f.Num(kSweep);
      s.ri = f.Num(kInnerRadius);
      break;
    }
  }
}

// The kind may stand anywhere among the members, so the rule is applied only once the whole object
// has been read. The test for 0 comes before the table lookup, whose row 0 demands nothing.
void AnswerReader::Entity() {
  ReadFields(top_, false);
  if (top_.kind == 0) r_.FailMember("kind", "missing", "がありません");
  const KindRule& rule = kKindRules[static_cast<std::size_t>(top_.kind)];
  Check(top_, rule.needs, rule.may, KindName(top_.kind));
  Store(top_);
}

}  // namespace

bool ReadAnswerJson(JsonReader& r, TJGdata& g) { return AnswerReader(r, g).Document(); }

namespace {

// Describes the character at a UTF-16 index for a message, as its code and, where possible, the
// character itself. The index must lie within the text.
std::string CodePoint(std::u16string_view text, std::size_t at) {
  char32_t c = text[at];
  if (c >= 0xD800 && c <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
      text[at + 1] <= 0xDFFF) {
    // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    c = 0x10000 + ((c - 0xD800) << 10) + (text[at + 1] - 0xDC00);
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
  std::string shown = hex;
  // A lone surrogate is no character and has no UTF-8 form, so only its code is shown.
  if (c < 0xD800 || c > 0xDFFF) {
    const std::size_t units = c >= 0x10000 ? 2 : 1;
    shown += " \"" + platform::EncodeUtf8(text.substr(at, units)) + "\"";
  }
  return shown;
}

// Returns quietly if the text can be encoded, and otherwise throws for its first bad character.
// The entity number and member form a JSON path such as /entities/3/text, counted from 0.
void CheckText(const TJGdata& g, std::u16string_view text, int entity, std::string_view kind,
               std::string_view member) {
  const auto at = FirstUnencodable(text, g.MojiCode);
  if (!at) return;
  const std::string where = "/entities/" + std::to_string(entity) + std::string(member);
  const std::string c = CodePoint(text, *at);
  const std::string encoding = g.MojiCode ? "UTF-8" : "the ANSI code page";
  const std::string encoding_ja = g.MojiCode ? "UTF-8" : "ANSI コードページ";
  throw JsonError("at " + where + " (entity " + std::to_string(entity) + ", " + std::string(kind) +
                      "): " + c + " cannot be written in " + encoding +
                      ", the answer's encoding; --replace writes '?' for it",
                  where + " (図形 " + std::to_string(entity) + ", " + std::string(kind) +
                      "): " + c + " は答えの文字コード (" + encoding_ja +
                      ") で書けません。--replace を付けると '?' に置き換えます");
}

}  // namespace

// Stops at the first failure and knows nothing of the replace flag, so whether to call it is the
// caller's decision. Looks at the current font and at the string and font of texts and of the
// texts in dimensions.
void CheckEncodable(const TJGdata& g) {
  if (const auto at = FirstUnencodable(g.CurFont, g.MojiCode)) {
    const std::string c = CodePoint(g.CurFont, *at);
    throw JsonError("at /header/current/font: " + c +
                        " cannot be written in the answer's encoding; --replace writes '?' for it",
                    "/header/current/font: " + c +
                        " は答えの文字コードで書けません。--replace を付けると '?' に置き換えます");
  }
  // The index doubles as the position in the JSON's entities array, as Store makes one entry per
  // element; this holds if the drawing had no entities before the reading.
  for (int i = 0; i < g.EntN; ++i) {
    // Here yn is the kind and no the index in the list of that kind, as Add passed them to
    // SetEntNo.
    const TJwwEntNo& e = g.EntNo[static_cast<std::size_t>(i)];
    const TJwwEntText* t = nullptr;
    std::string_view prefix;
    if (e.yn == kKindText) {
      t = &g.EntText[static_cast<std::size_t>(e.no)];
    } else if (e.yn == kKindDim) {
      t = &g.EntDim[static_cast<std::size_t>(e.no)].txt;
      prefix = "/text";
    }
    if (!t) continue;
    // In a dimension the string sits inside the text object, so its path ends in /text/text. The
    // joined temporary lives until the call returns, which is long enough for the view.
    CheckText(g, t->st, i, KindName(e.yn), std::string(prefix) + "/text");
    CheckText(g, t->fo, i, KindName(e.yn), std::string(prefix) + "/font");
  }
}
