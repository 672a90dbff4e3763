#include "platform/text_fields.h"

#include <algorithm>
#include <utility>

#include "platform/video_backend.h"

namespace sf::platform {
namespace {

struct FieldTable {
  std::vector<TextFieldRecord> fields;
  int focused = 0;
  bool imeOpen = false;
  TextFieldHandler handler = nullptr;
};
FieldTable table;

TextFieldRecord* Find(int id) {
  for (TextFieldRecord& field : table.fields) {
    if (field.id == id) return &field;
  }
  return nullptr;
}

void Tell(const TextFieldEvent& event) {
  if (table.handler != nullptr) table.handler(event);
}

bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The text cut to limit bytes (0: whole) without splitting a two-byte character.
std::string CutToLimit(std::string_view sjis, int limit) {
  std::size_t end = 0;
  while (end < sjis.size() && sjis[end] != '\0') {
    const std::size_t length =
        IsSjisLead(static_cast<unsigned char>(sjis[end])) && end + 1 < sjis.size() ? 2 : 1;
    if (limit > 0 && end + length > static_cast<std::size_t>(limit)) break;
    end += length;
  }
  return std::string(sjis.substr(0, end));
}

// The last character of the text removed.
void EraseLastCharacter(std::string& sjis) {
  std::size_t last = 0;
  for (std::size_t at = 0; at < sjis.size();) {
    last = at;
    at += IsSjisLead(static_cast<unsigned char>(sjis[at])) && at + 1 < sjis.size() ? 2 : 1;
  }
  if (!sjis.empty()) sjis.erase(last);
}

}  // namespace

void SetTextFieldHandler(TextFieldHandler handler) { table.handler = handler; }

bool CreateTextField(int id, const TextFieldSpec& spec) {
  if (id == 0 || spec.rect.width <= 0 || spec.rect.height <= 0) return false;
  if (TextFieldExists(id)) DestroyTextField(id);
  table.fields.push_back({id, spec, {}});
  return true;
}

void DestroyTextField(int id) {
  std::erase_if(table.fields, [id](const TextFieldRecord& field) { return field.id == id; });
  if (table.focused == id) table.focused = 0;
}

bool TextFieldExists(int id) { return id != 0 && Find(id) != nullptr; }

void SetTextFieldText(int id, std::string_view sjis) {
  if (TextFieldRecord* field = Find(id)) field->textSjis = CutToLimit(sjis, field->spec.limit);
}

std::string TextFieldText(int id) {
  const TextFieldRecord* field = Find(id);
  return field != nullptr ? field->textSjis : std::string();
}

void FocusTextField(int id) {
  if (id != 0 && !TextFieldExists(id)) return;
  const int old = table.focused;
  if (old == id) return;
  table.focused = id;
  TextFieldEvent event;
  if (old != 0) {
    event.kind = TextFieldEventKind::kFocusLost;
    event.id = old;
    event.otherId = id;
    Tell(event);
  }
  // The owner may have moved the focus again on hearing the loss.
  if (id != 0 && table.focused == id) {
    event.kind = TextFieldEventKind::kFocusGained;
    event.id = id;
    event.otherId = old;
    Tell(event);
  }
}

int FocusedTextField() { return table.focused; }

int TextFieldAt(Point clientPoint) {
  // The last made lies on top.
  for (auto it = table.fields.rbegin(); it != table.fields.rend(); ++it) {
    const Rect& r = it->spec.rect;
    if (clientPoint.x >= r.x && clientPoint.x <= r.x + r.width - 1 && clientPoint.y >= r.y &&
        clientPoint.y <= r.y + r.height - 1) {
      return it->id;
    }
  }
  return 0;
}

void SetInputMethodOpen(bool open) { table.imeOpen = open; }

bool InputMethodOpen() { return table.imeOpen; }

const std::vector<TextFieldRecord>& TextFields() { return table.fields; }

bool RouteKeyToTextField(const Event& event, bool eraseBack) {
  if (table.focused == 0) return false;
  if (event.type != EventType::kKeyDown && event.type != EventType::kKeyUp) return false;
  const bool down = event.type == EventType::kKeyDown;
  NoteKeyTakenElsewhere(event);
  if (!down) return true;
  if (event.key == kVkTab || event.key == kVkReturn || event.key == kVkEscape) {
    TextFieldEvent heard;
    heard.kind = TextFieldEventKind::kKeyDown;
    heard.id = table.focused;
    heard.key = event.key;
    heard.repeat = event.repeat;
    heard.shift = IsKeyDown(kVkShift);
    Tell(heard);
  } else if (event.key == kVkBack && eraseBack) {
    if (TextFieldRecord* field = Find(table.focused)) EraseLastCharacter(field->textSjis);
  }
  return true;
}

int TypeIntoFocusedTextField(std::string_view utf8) {
  TextFieldRecord* field = Find(table.focused);
  if (field == nullptr) return 0;
  DialogControl edit;
  edit.kind = DialogControlKind::kEdit;
  edit.limit = field->spec.limit;
  edit.textSjis = std::move(field->textSjis);
  const int taken = TypeIntoEdit(edit, utf8);
  field->textSjis = std::move(edit.textSjis);
  return taken;
}

void NoteTextFieldMouse(int id, TextFieldEventKind kind) {
  if (!TextFieldExists(id)) return;
  TextFieldEvent event;
  event.kind = kind;
  event.id = id;
  Tell(event);
}

void ResetTextFields() { table = FieldTable{}; }

}  // namespace sf::platform
