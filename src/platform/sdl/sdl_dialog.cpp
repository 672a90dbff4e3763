#include "platform/sdl/sdl_dialog.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/input.h"
#include "platform/process.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_start.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/text_encoding.h"
#include "platform/text_fields.h"
#include "platform/tool_ui.h"
#include "platform/video_backend.h"

namespace sf::platform {

namespace {

int frameLimit = 0;
int fontBuilds = 0;

constexpr float kFontPixels = 18.0f;
// The dialogs' font, smaller than the menus', so that the settings dialogs stand whole on a
// 640 x 480 game window.
constexpr float kDialogFontPixels = 14.0f;
// Dialogs laid out from templates: their pixel sizes were made for a 12-pixel font under a
// 20-pixel caption, and their margins are in the template.
constexpr float kTemplateFontPixels = 12.0f;
constexpr float kTemplateCaptionPixels = 20.0f;
// The fonts of the shared atlas, in the order they are added.
enum AtlasFont { kMenuFont, kDialogFont, kTemplateFont };
// A template's controls have the thin margins of the controls it was made for.
const ImVec2 kTemplateFramePadding(2.0f, 2.0f);
const ImVec2 kTemplateInnerSpacing(3.0f, 3.0f);
// The rows a list or list view shows that the toolkit places.
constexpr int kFlowListRows = 8;
// A dialog placed by the toolkit leaves this much of the game's window on each side; longer
// texts wrap.
constexpr float kFlowDialogMargin = 8.0f;
// The dialogs' texts are Japanese: the atlas is built from this family.
constexpr char kDialogFamily[] = "IPAGothic";

// What KeepDrawnDialogs asked for, and the dialogs kept.
struct DrawnDialogKeeping {
  bool keep = false;
  bool pictures = false;
  std::vector<DrawnDialog> kept;
};
DrawnDialogKeeping drawnDialogs;

// Every character that Shift-JIS (code page 932) can encode, as glyph ranges for the atlas.
const ImWchar* Cp932GlyphRanges() {
  static ImVector<ImWchar> ranges;
  if (!ranges.empty()) return ranges.Data;
  ImFontGlyphRangesBuilder builder;
  auto add = [&](const std::string& sjis) {
    const std::string utf8 = SjisToUtf8(sjis);
    unsigned int codepoint = 0;
    if (ImTextCharFromUtf8(&codepoint, utf8.c_str(), utf8.c_str() + utf8.size()) > 0 &&
        codepoint != 0xFFFD && codepoint <= 0xFFFF) {
      builder.AddChar(static_cast<ImWchar>(codepoint));
    }
  };
  for (int c = 0x20; c <= 0xDF; ++c) {
    if (c < 0x7F || c >= 0xA1) add(std::string(1, static_cast<char>(c)));
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      add(std::string{static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  builder.BuildRanges(&ranges);
  return ranges.Data;
}

// A caption for Dear ImGui: the text's convertible part, then a hidden id.
std::string Label(const std::string& sjis, int id) {
  return SjisToUtf8(sjis) + "##" + std::to_string(id);
}

}  // namespace

// What the drawing of one dialog keeps between frames.
struct DialogUiState {
  struct ImageTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint32_t changes = 0;
  };
  std::map<int, ImageTexture> images;
  std::map<int, int> shownTabs;    // tab bar id -> the tab last shown
  std::map<int, bool> editActive;  // edit id -> active in the last frame
  // The arrows of an up-down drawn beside its buddy edit, in screen pixels, by the edit's id.
  struct UpDownArrows {
    ImRect rect;
    int frame = 0;  // the frame that drew them
  };
  std::map<int, UpDownArrows> upDownArrows;
  int editKeptForArrows = 0;  // the edit whose activity its up-down's arrow took, until it is back
  int frame = 0;
  int focusedId = 0;
  int heldImage = 0;
  int dropTarget = 0;  // the edit under the mouse that takes dropped files
  std::vector<DialogKey> keys;
  std::vector<std::string> drops;  // dropped paths (UTF-8)
  bool closeRequested = false;
  bool focused = false;    // the window has the keyboard focus
  bool forceRect = false;  // the handler answered another rectangle than the one proposed
  bool centring = false;   // centred in the first frame, to be centred again
  ImVec2 viewportSize;     // the window's size in the last frame
  DrawnDialog drawn;       // this frame's layout, for KeepDrawnDialogs

  ~DialogUiState() {
    for (auto& [id, image] : images) {
      if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
    }
  }
};

namespace {

using Actions = std::vector<std::function<void()>>;

SDL_Texture* ImageTextureFor(SDL_Renderer* renderer, DialogUiState& state,
                             const DialogControl& control) {
  if (control.imageWidth <= 0 || control.imageHeight <= 0 ||
      control.image.size() < static_cast<std::size_t>(control.imageWidth) * control.imageHeight) {
    return nullptr;
  }
  DialogUiState::ImageTexture& image = state.images[control.id];
  if (image.texture == nullptr || image.width != control.imageWidth ||
      image.height != control.imageHeight) {
    if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
    image.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      control.imageWidth, control.imageHeight);
    image.width = control.imageWidth;
    image.height = control.imageHeight;
    image.changes = control.imageChanges + 1;
  }
  if (image.texture != nullptr && image.changes != control.imageChanges) {
    SDL_UpdateTexture(image.texture, nullptr, control.image.data(), control.imageWidth * 4);
    image.changes = control.imageChanges;
  }
  return image.texture;
}

DialogEvent MakeEvent(DialogEventKind kind, int id) {
  DialogEvent event;
  event.kind = kind;
  event.id = id;
  return event;
}

// A placed control's size; for a button, the toolkit's own (its caption's) when it is not
// placed.
ImVec2 PlacedSize(const DialogControl& control) {
  return control.rect.Empty() ? ImVec2(0, 0)
                              : ImVec2(static_cast<float>(control.rect.width),
                                       static_cast<float>(control.rect.height));
}

// The right edge, in window pixels, of what a dialog placed by the toolkit may hold: the game's
// window less the margins and the window's padding.
float FlowRight() {
  return ImGui::GetMainViewport()->Size.x - 2 * kFlowDialogMargin -
         ImGui::GetStyle().WindowPadding.x;
}

// Hands an event to the handler after the frame, when the control still exists.
void Later(Actions* actions, DialogSpec& dialog, const DialogChange& onChange, DialogEvent event) {
  actions->push_back([&dialog, &onChange, event] { NotifyDialog(dialog, onChange, event); });
}

struct EditFilter {
  const DialogControl* edit;
  std::size_t length;  // Shift-JIS bytes taken so far
};

int FilterEditCharacter(ImGuiInputTextCallbackData* data) {
  auto* filter = static_cast<EditFilter*>(data->UserData);
  char utf8[5] = {};
  ImTextCharToUtf8(utf8, data->EventChar);
  std::string sjis;
  if (!EditTakesCharacter(*filter->edit, utf8, filter->length, &sjis)) return 1;
  filter->length += sjis.size();
  return 0;
}

// Whether the mouse is over up-down arrows as the last frame drew them.
bool MouseOverArrows(const DialogUiState& state, const DialogUiState::UpDownArrows& arrows) {
  return arrows.frame == state.frame - 1 && arrows.rect.Contains(ImGui::GetMousePos());
}

// Whether the mouse presses the arrows of the up-down beside the edit, as drawn in the last frame.
bool ArrowsPressed(const DialogUiState& state, int editId) {
  const auto arrows = state.upDownArrows.find(editId);
  return arrows != state.upDownArrows.end() && MouseOverArrows(state, arrows->second) &&
         (ImGui::IsMouseDown(ImGuiMouseButton_Left) ||
          ImGui::IsMouseReleased(ImGuiMouseButton_Left));
}

// An up-down's arrows lie over other controls (the cell editor over a list view's rows): the
// mouse there is the dialog window's, not the list's.
void TakeMouseForArrows(const DialogUiState& state) {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  ImGuiWindow* window = g.CurrentWindow;
  if (g.HoveredWindow == nullptr || g.HoveredWindow->RootWindow != window->RootWindow) return;
  for (const auto& [edit, arrows] : state.upDownArrows) {
    if (MouseOverArrows(state, arrows)) g.HoveredWindow = window;
  }
}

// The edit an up-down counts for: the edit just before it.
const DialogControl* BuddyOf(const DialogSpec& dialog, const DialogControl& upDown) {
  const auto index = static_cast<std::size_t>(&upDown - dialog.controls.data());
  if (index == 0 || index >= dialog.controls.size()) return nullptr;
  const DialogControl& before = dialog.controls[index - 1];
  return before.kind == DialogControlKind::kEdit && before.visible ? &before : nullptr;
}

// The up-down that counts for an edit: the one just after it.
const DialogControl* UpDownOf(const DialogSpec& dialog, const DialogControl& edit) {
  const auto index = static_cast<std::size_t>(&edit - dialog.controls.data());
  if (index + 1 >= dialog.controls.size()) return nullptr;
  const DialogControl& after = dialog.controls[index + 1];
  return after.kind == DialogControlKind::kUpDown && after.visible ? &after : nullptr;
}

// The value a step of an up-down gives: its buddy's number (or its own value when the buddy
// holds none) moved by the step within the range; nothing when that changes nothing.
std::optional<int> SteppedValue(const DialogControl& upDown, const DialogControl* buddy, int step) {
  long current = upDown.value;
  if (buddy != nullptr) {
    char* end = nullptr;
    const long typed = std::strtol(buddy->textSjis.c_str(), &end, 10);
    if (!buddy->textSjis.empty() && *end == '\0') {
      current = std::clamp<long>(typed, INT_MIN, INT_MAX);
    }
  }
  const long value = std::clamp<long>(current + step, std::min(upDown.minimum, upDown.maximum),
                                      std::max(upDown.minimum, upDown.maximum));
  if (step == 0 || value == current) return std::nullopt;
  return static_cast<int>(value);
}

// A control's new value, stored and told to the dialog after the frame.
void ChangeValueLater(Actions* actions, DialogSpec& dialog, const DialogChange& onChange, int id,
                      int value) {
  actions->push_back([&dialog, &onChange, id, value] {
    SetDialogValue(dialog, id, value);
    NotifyDialog(dialog, onChange, MakeEvent(DialogEventKind::kChanged, id));
  });
}

void DrawEdit(DialogSpec& dialog, const DialogControl& control, const DialogChange& onChange,
              DialogUiState& state, Actions* actions) {
  std::string utf8 = SjisToUtf8(control.textSjis);
  const std::size_t capacity = std::max<std::size_t>(
      utf8.size() + 1, control.limit > 0 ? static_cast<std::size_t>(control.limit) * 3 + 1 : 1024);
  utf8.resize(capacity, '\0');
  // The filter counts from the text's length: a deletion in the same frame only leaves room.
  EditFilter filter{&control, control.textSjis.size()};
  ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackCharFilter;
  if (!control.horizontalScroll) flags |= ImGuiInputTextFlags_NoHorizontalScroll;
  const int id = control.id;
  const bool changed = ImGui::InputText(Label({}, id).c_str(), utf8.data(), capacity, flags,
                                        FilterEditCharacter, &filter);
  const bool wasActive = state.editActive[id];
  const bool active = ImGui::IsItemActive();
  // A press on the buddy up-down's arrows takes no focus from the edit: it keeps counting as
  // active until the arrow gives its activity back.
  if (active && state.editKeptForArrows == id) state.editKeptForArrows = 0;
  if (wasActive && !active && ArrowsPressed(state, id)) state.editKeptForArrows = id;
  const bool kept = state.editKeptForArrows == id;
  state.editActive[id] = active || kept;
  // Up and Down in the edit step its up-down as the arrows do, rather than move the focus.
  const DialogControl* upDown = active ? UpDownOf(dialog, control) : nullptr;
  if (upDown != nullptr) {
    ImGui::GetCurrentContext()->ActiveIdUsingNavDirMask |=
        (1 << ImGuiDir_Up) | (1 << ImGuiDir_Down);
    const int step = (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow)) ? 1 : 0) -
                     (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_DownArrow)) ? 1 : 0);
    if (const std::optional<int> value = SteppedValue(*upDown, &control, step)) {
      ChangeValueLater(actions, dialog, onChange, upDown->id, *value);
      // An active edit shows its own copy of the text: it lets go, kept open as for an arrow's
      // press, and takes the stepped text up again.
      ImGui::ClearActiveID();
      state.editKeptForArrows = id;
      dialog.focusRequest = id;
    }
  }
  if (ImGui::IsItemActive() || ImGui::IsItemFocused()) state.focusedId = id;
  if (control.acceptsDrops && ImGui::IsItemHovered()) state.dropTarget = id;
  if (changed) {
    std::string sjis = Utf8ToSjis(utf8.c_str());
    actions->push_back([&dialog, &onChange, id, sjis] {
      if (DialogControl* edit = FindDialogControl(dialog, id)) edit->textSjis = sjis;
      NotifyDialog(dialog, onChange, MakeEvent(DialogEventKind::kChanged, id));
    });
  }
  if (wasActive && !active && !kept) {
    const bool enter = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
                       ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter));
    Later(actions, dialog, onChange,
          MakeEvent(enter ? DialogEventKind::kEnter : DialogEventKind::kFocusLost, id));
  }
}

void DrawListBox(DialogSpec& dialog, DialogControl& control, const DialogChange& onChange,
                 DialogUiState& state, Actions* actions) {
  const ImVec2 size = control.rect.Empty()
                          ? ImVec2(-FLT_MIN, kFlowListRows * ImGui::GetTextLineHeightWithSpacing())
                          : PlacedSize(control);
  const int id = control.id;
  if (!ImGui::BeginListBox(Label({}, id).c_str(), size)) return;
  const float rowHeight = ImGui::GetTextLineHeightWithSpacing();
  if (state.frame == 1) ImGui::SetScrollY(control.topIndex * rowHeight);
  for (int i = 0; i < static_cast<int>(control.itemsSjis.size()); ++i) {
    const bool selected = control.value == i;
    if (ImGui::Selectable(Label(control.itemsSjis[i], i).c_str(), selected) && !selected) {
      actions->push_back([&dialog, &onChange, id, i] {
        if (DialogControl* list = FindDialogControl(dialog, id)) {
          SelectListRow(dialog, *list, i, SelectMode::kOnly, onChange);
        }
      });
    }
    if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0)) {
      DialogEvent event = MakeEvent(DialogEventKind::kDoubleClick, id);
      event.row = i;
      Later(actions, dialog, onChange, event);
    }
    if (ImGui::IsItemFocused()) state.focusedId = id;
  }
  control.topIndex = static_cast<int>(ImGui::GetScrollY() / rowHeight);
  ImGui::EndListBox();
}

void DrawListView(DialogSpec& dialog, DialogControl& control, const DialogChange& onChange,
                  DialogUiState& state, Actions* actions) {
  ListViewData& list = control.listView;
  const int columns = std::max<int>(1, static_cast<int>(list.columns.size()));
  const int id = control.id;
  ImGuiTableFlags flags = ImGuiTableFlags_Resizable | ImGuiTableFlags_ScrollY |
                          ImGuiTableFlags_ScrollX | ImGuiTableFlags_RowBg;
  if (list.gridLines) flags |= ImGuiTableFlags_Borders;
  // Placed by the toolkit, a list view is as wide as its columns: beside another control it
  // would otherwise take the whole line.
  float columnsWidth = ImGui::GetStyle().ScrollbarSize;
  for (const ListColumn& column : list.columns) columnsWidth += static_cast<float>(column.width);
  const ImVec2 size =
      control.rect.Empty()
          ? ImVec2(columnsWidth, kFlowListRows * ImGui::GetTextLineHeightWithSpacing())
          : PlacedSize(control);
  if (!ImGui::BeginTable(Label({}, id).c_str(), columns, flags, size)) return;
  for (int c = 0; c < columns; ++c) {
    const ListColumn column =
        c < static_cast<int>(list.columns.size()) ? list.columns[c] : ListColumn{};
    ImGui::TableSetupColumn(Label(column.titleSjis, c).c_str(), ImGuiTableColumnFlags_WidthFixed,
                            static_cast<float>(column.width));
  }
  ImGui::TableSetupScrollFreeze(0, 1);
  ImGui::TableHeadersRow();
  const float rowHeight = ImGui::GetTextLineHeightWithSpacing();
  if (list.scrollToRow >= 0 || state.frame == 1) {
    const int top = list.scrollToRow >= 0 ? list.scrollToRow : control.topIndex;
    ImGui::SetScrollY(top * rowHeight);
    list.scrollToRow = -1;
  }
  const ImGuiIO& io = ImGui::GetIO();
  ImGuiListClipper clipper;
  clipper.Begin(ListRowCount(list), rowHeight);
  while (clipper.Step()) {
    for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
      const std::uint32_t rowState = ListRowState(list, row);
      ImGui::TableNextRow(ImGuiTableRowFlags_None, rowHeight);
      ImGui::TableSetColumnIndex(0);
      ImGui::PushID(row);
      if (list.checkBoxes) {
        bool checked = (rowState & kRowCheckMask) == kRowChecked;
        if (ImGui::Checkbox("##check", &checked)) {
          actions->push_back([&dialog, &onChange, id, row] {
            if (DialogControl* view = FindDialogControl(dialog, id)) {
              ToggleListRowCheck(dialog, *view, row, onChange);
            }
          });
        }
        ImGui::SameLine();
      }
      const std::string first = SjisToUtf8(ListCellText(list, row, 0));
      ImGui::Selectable(
          (first + "##row").c_str(), (rowState & kRowSelected) != 0,
          ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick);
      const bool hovered = ImGui::IsItemHovered();
      if (ImGui::IsItemFocused()) state.focusedId = id;
      if (hovered && (ImGui::IsMouseClicked(0) || ImGui::IsMouseClicked(1))) {
        state.focusedId = id;
        const bool right = ImGui::IsMouseClicked(1);
        const bool twice = ImGui::IsMouseDoubleClicked(0);
        const SelectMode mode = io.KeyShift  ? SelectMode::kRange
                                : io.KeyCtrl ? SelectMode::kToggle
                                             : SelectMode::kOnly;
        actions->push_back([&dialog, &onChange, id, row, right, twice, mode] {
          DialogControl* view = FindDialogControl(dialog, id);
          if (view == nullptr) return;
          if (!right || (ListRowState(view->listView, row) & kRowSelected) == 0) {
            SelectListRow(dialog, *view, row, right ? SelectMode::kOnly : mode, onChange);
          }
          DialogEvent event = MakeEvent(right   ? DialogEventKind::kRightClick
                                        : twice ? DialogEventKind::kDoubleClick
                                                : DialogEventKind::kClick,
                                        id);
          event.row = row;
          NotifyDialog(dialog, onChange, event);
        });
      }
      ImGui::PopID();
      for (int c = 1; c < columns; ++c) {
        ImGui::TableSetColumnIndex(c);
        ImGui::TextUnformatted(SjisToUtf8(ListCellText(list, row, c)).c_str());
      }
    }
  }
  control.topIndex = static_cast<int>(ImGui::GetScrollY() / rowHeight);
  if (const ImGuiTable* table = ImGui::GetCurrentTable()) {
    for (int c = 0; c < static_cast<int>(list.columns.size()) && c < table->ColumnsCount; ++c) {
      list.columns[c].width = static_cast<int>(table->Columns[c].WidthGiven);
    }
    const float inner =
        table->InnerWindow != nullptr ? table->InnerWindow->InnerRect.GetHeight() : 0.0f;
    list.rowsThatFit = std::max(0, static_cast<int>((inner - rowHeight) / rowHeight));
  }
  ImGui::EndTable();
}

void DrawImage(SDL_Renderer* renderer, DialogSpec& dialog, const DialogControl& control,
               const DialogChange& onChange, DialogUiState& state, Actions* actions) {
  SDL_Texture* texture = ImageTextureFor(renderer, state, control);
  const int id = control.id;
  const float width = static_cast<float>(
      control.rect.Empty() ? control.imageWidth : std::min(control.imageWidth, control.rect.width));
  const float height =
      static_cast<float>(control.rect.Empty() ? control.imageHeight
                                              : std::min(control.imageHeight, control.rect.height));
  if (texture == nullptr || width <= 0 || height <= 0) {
    ImGui::Dummy(ImVec2(std::max(width, 1.0f), std::max(height, 1.0f)));
    return;
  }
  // Shown 1:1 and cut to its rectangle.
  ImGui::Image(static_cast<ImTextureID>(texture), ImVec2(width, height), ImVec2(0, 0),
               ImVec2(width / control.imageWidth, height / control.imageHeight));
  const ImVec2 origin = ImGui::GetItemRectMin();
  const ImVec2 mouse = ImGui::GetMousePos();
  auto mouseEvent = [&](DialogEventKind kind, ImageMouse what) {
    DialogEvent event = MakeEvent(kind, id);
    event.mouse = what;
    event.x = static_cast<int>(mouse.x - origin.x);
    event.y = static_cast<int>(mouse.y - origin.y);
    Later(actions, dialog, onChange, event);
  };
  if (ImGui::IsItemHovered()) {
    if (ImGui::IsMouseDoubleClicked(0)) {
      mouseEvent(DialogEventKind::kDoubleClick, ImageMouse::kLeftDown);
    } else if (ImGui::IsMouseClicked(0)) {
      state.heldImage = id;
      state.focusedId = id;
      mouseEvent(DialogEventKind::kMouse, ImageMouse::kLeftDown);
    }
    if (ImGui::IsMouseClicked(1)) {
      state.focusedId = id;
      mouseEvent(DialogEventKind::kMouse, ImageMouse::kRightDown);
    }
    const float wheel = ImGui::GetIO().MouseWheel;
    if (wheel != 0.0f) {
      DialogEvent event = MakeEvent(DialogEventKind::kWheel, id);
      event.wheelDelta = static_cast<int>(wheel * 120.0f);
      Later(actions, dialog, onChange, event);
    }
  }
  if (state.heldImage == id) {
    const ImVec2 delta = ImGui::GetIO().MouseDelta;
    if (ImGui::IsMouseReleased(0)) {
      state.heldImage = 0;
      mouseEvent(DialogEventKind::kMouse, ImageMouse::kLeftUp);
    } else if (delta.x != 0.0f || delta.y != 0.0f) {
      mouseEvent(DialogEventKind::kMouse, ImageMouse::kMove);
    }
  }
}

void DrawScrollBar(DialogSpec& dialog, const DialogControl& control, const DialogChange& onChange,
                   Actions* actions) {
  const int id = control.id;
  auto scroll = [&](int code, int position) {
    DialogEvent event = MakeEvent(DialogEventKind::kScroll, id);
    event.scrollCode = code;
    event.position = position;
    Later(actions, dialog, onChange, event);
  };
  // The arrows and the track between them fill the control's rectangle, in its column or row.
  const float left = ImGui::GetCursorPosX();
  const float arrow = ImGui::GetFrameHeight();
  const float spacing =
      control.vertical ? ImGui::GetStyle().ItemSpacing.y : ImGui::GetStyle().ItemInnerSpacing.x;
  const float length = control.vertical ? static_cast<float>(control.rect.height)
                                        : static_cast<float>(control.rect.width);
  const float track =
      control.rect.Empty() ? 120.0f : std::max(arrow, length - 2 * arrow - 2 * spacing);
  auto next = [&] {
    if (control.vertical) {
      ImGui::SetCursorPosX(left);
    } else {
      ImGui::SameLine(0.0f, spacing);
    }
  };
  if (ImGui::ArrowButton(Label({}, -1 - id).c_str(),
                         control.vertical ? ImGuiDir_Up : ImGuiDir_Left)) {
    scroll(kSbLineUp, control.value);
  }
  next();
  int position = control.value;
  bool moved = false;
  if (control.vertical) {
    moved = ImGui::VSliderInt(Label({}, id).c_str(), ImVec2(arrow, track), &position,
                              control.maximum, control.minimum, "");
  } else {
    ImGui::SetNextItemWidth(track);
    moved =
        ImGui::SliderInt(Label({}, id).c_str(), &position, control.minimum, control.maximum, "");
  }
  if (moved) scroll(kSbThumbTrack, position);
  if (ImGui::IsItemDeactivatedAfterEdit()) {
    scroll(kSbThumbPosition, position);
    scroll(kSbEndScroll, position);
  }
  next();
  if (ImGui::ArrowButton(Label({}, -100000 - id).c_str(),
                         control.vertical ? ImGuiDir_Down : ImGuiDir_Right)) {
    scroll(kSbLineDown, control.value);
  }
}

void DrawTabBar(DialogSpec& dialog, const DialogControl& control, const DialogChange& onChange,
                DialogUiState& state, Actions* actions) {
  const int id = control.id;
  if (!ImGui::BeginTabBar(Label({}, id).c_str())) return;
  auto shown = state.shownTabs.find(id);
  const bool force = shown == state.shownTabs.end() || shown->second != control.value;
  for (int i = 0; i < static_cast<int>(control.itemsSjis.size()); ++i) {
    const ImGuiTabItemFlags flags =
        force && i == control.value ? ImGuiTabItemFlags_SetSelected : ImGuiTabItemFlags_None;
    if (ImGui::BeginTabItem(Label(control.itemsSjis[i], i).c_str(), nullptr, flags)) {
      if (!force && i != control.value) {
        actions->push_back([&dialog, &onChange, id, i] {
          SetDialogValue(dialog, id, i);
          NotifyDialog(dialog, onChange, MakeEvent(DialogEventKind::kChanged, id));
        });
      }
      state.shownTabs[id] = force ? control.value : i;
      ImGui::EndTabItem();
    }
  }
  ImGui::EndTabBar();
}

// A control's caption as drawn: each line cut with an ellipsis where the control's rectangle
// leaves it too little room.
struct Caption {
  std::string utf8;
  float width = 0.0f;  // what the whole caption needs
  float room = 0.0f;
  bool cut = false;
};

bool HasCaption(DialogControlKind kind) {
  switch (kind) {
    case DialogControlKind::kRadio:
    case DialogControlKind::kCheck:
    case DialogControlKind::kButton:
    case DialogControlKind::kPushButton:
    case DialogControlKind::kPushCheck:
    case DialogControlKind::kStatic:
    case DialogControlKind::kGroupBox:
      return true;
    default:
      return false;
  }
}

// What a control of that width leaves its caption: a button its padding, a check box or radio
// its box.
float CaptionRoom(DialogControlKind kind, float width) {
  const ImGuiStyle& style = ImGui::GetStyle();
  switch (kind) {
    case DialogControlKind::kButton:
    case DialogControlKind::kPushButton:
    case DialogControlKind::kPushCheck:
      return width - 2 * style.FramePadding.x;
    case DialogControlKind::kRadio:
    case DialogControlKind::kCheck:
      return width - ImGui::GetFrameHeight() - style.ItemInnerSpacing.x;
    default:
      return width;
  }
}

// The line cut to the width with an ellipsis when it is wider.
std::string FitLine(const std::string& line, float width, bool* cut) {
  if (line.empty() || ImGui::CalcTextSize(line.c_str()).x <= width) return line;
  *cut = true;
  static constexpr char kEllipsis[] = "\xE2\x80\xA6";
  std::string kept = line;
  while (!kept.empty()) {
    std::size_t end = kept.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) --end;
    kept.resize(end);
    if (ImGui::CalcTextSize((kept + kEllipsis).c_str()).x <= width) break;
  }
  return kept + kEllipsis;
}

Caption CaptionOf(const DialogControl& control) {
  Caption caption;
  if (!HasCaption(control.kind)) return caption;
  caption.utf8 = SjisToUtf8(control.textSjis);
  caption.width = ImGui::CalcTextSize(caption.utf8.c_str()).x;
  if (control.rect.Empty()) {
    caption.room = caption.width;
    return caption;
  }
  caption.room = CaptionRoom(control.kind, static_cast<float>(control.rect.width));
  std::string fitted;
  std::size_t start = 0;
  while (start <= caption.utf8.size()) {
    const std::size_t end = std::min(caption.utf8.find('\n', start), caption.utf8.size());
    if (start != 0) fitted += '\n';
    fitted += FitLine(caption.utf8.substr(start, end - start), caption.room, &caption.cut);
    start = end + 1;
  }
  caption.utf8 = std::move(fitted);
  return caption;
}

// Whether a placed up-down is too narrow for a number field with its buttons: it is then only
// the two arrows beside its buddy.
bool DrawnAsArrows(const DialogControl& control) {
  return !control.rect.Empty() &&
         control.rect.width < 2 * (ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x);
}

// One arrow of an up-down, stepping again while it is held. Returns whether it stepped.
bool UpDownArrow(const char* id, ImGuiDir direction, const ImVec2& size) {
  const bool stepped = ImGui::ButtonEx(id, size, ImGuiButtonFlags_Repeat);
  // The toolkit's arrow is a font high: it is scaled into the button, centred.
  const float fontSize = ImGui::GetFontSize();
  const float scale = 0.8f * std::min(size.x, size.y) / fontSize;
  const ImVec2 min = ImGui::GetItemRectMin();
  ImGui::RenderArrow(
      ImGui::GetWindowDrawList(),
      ImVec2(min.x + 0.5f * (size.x - fontSize), min.y + 0.5f * size.y * (1 - scale)),
      ImGui::GetColorU32(ImGuiCol_Text), direction, scale);
  return stepped;
}

// Draws an up-down as its two arrows. Returns the value a press on one of them gives.
std::optional<int> DrawUpDownArrows(DialogSpec& dialog, const DialogControl& control,
                                    DialogUiState& state) {
  const ImVec2 size(static_cast<float>(control.rect.width), 0.5f * control.rect.height);
  const ImVec2 top = ImGui::GetCursorPos();
  ImGui::PushID(control.id);
  int step = UpDownArrow("##up", ImGuiDir_Up, size) ? 1 : 0;
  bool released = ImGui::IsItemDeactivated();
  const ImVec2 min = ImGui::GetItemRectMin();
  ImGui::SetCursorPos(ImVec2(top.x, top.y + size.y));
  step -= UpDownArrow("##down", ImGuiDir_Down, size) ? 1 : 0;
  released = released || ImGui::IsItemDeactivated();
  ImGui::PopID();
  const DialogControl* buddy = BuddyOf(dialog, control);
  if (buddy != nullptr) {
    state.upDownArrows[buddy->id] = {ImRect(min, ImGui::GetItemRectMax()), state.frame};
    // The edit takes its activity back once the arrow lets go.
    if (released && state.editKeptForArrows == buddy->id) dialog.focusRequest = buddy->id;
  }
  return SteppedValue(control, buddy, step);
}

// Draws one control; what the player did becomes actions run after the frame. Returns its
// caption as drawn.
Caption DrawControl(SDL_Renderer* renderer, DialogSpec& dialog, DialogControl& control,
                    const DialogChange& onChange, DialogUiState& state, Actions* actions,
                    std::vector<ImVec2>* groups) {
  const int id = control.id;
  const Caption caption = CaptionOf(control);
  const std::string label = caption.utf8 + "##" + std::to_string(id);
  auto pressed = [&] {
    actions->push_back([&dialog, &onChange, id] {
      if (DialogControl* button = FindDialogControl(dialog, id)) {
        PressDialogControl(dialog, *button, onChange);
      }
    });
  };
  auto valueChanged = [&](int value) { ChangeValueLater(actions, dialog, onChange, id, value); };
  ImGui::BeginDisabled(!control.enabled);
  switch (control.kind) {
    case DialogControlKind::kList:
      DrawListBox(dialog, control, onChange, state, actions);
      break;
    case DialogControlKind::kRadio:
      if (ImGui::RadioButton(label.c_str(), control.value != 0) && control.value == 0) {
        pressed();
      }
      break;
    case DialogControlKind::kCheck: {
      bool on = control.value != 0;
      if (ImGui::Checkbox(label.c_str(), &on)) pressed();
      break;
    }
    case DialogControlKind::kPushCheck: {
      const bool on = control.value != 0;
      if (on)
        ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
      if (ImGui::Button(label.c_str(), PlacedSize(control))) pressed();
      if (on) ImGui::PopStyleColor();
      break;
    }
    case DialogControlKind::kImage:
      DrawImage(renderer, dialog, control, onChange, state, actions);
      break;
    case DialogControlKind::kButton:
    case DialogControlKind::kPushButton:
      if (ImGui::Button(label.c_str(), PlacedSize(control))) pressed();
      break;
    case DialogControlKind::kStatic:
      // Placed by the toolkit, a long text wraps before the dialog outgrows the game's window.
      if (control.rect.Empty()) {
        ImGui::PushTextWrapPos(FlowRight());
      }
      ImGui::TextUnformatted(caption.utf8.c_str());
      if (control.rect.Empty()) ImGui::PopTextWrapPos();
      break;
    case DialogControlKind::kSlider: {
      int value = control.value;
      // A vertical slider has its minimum at the top, as the settings dialogs lay out their
      // volumes; its position would read backwards, so it shows none.
      const bool moved =
          control.vertical
              ? ImGui::VSliderInt(Label({}, id).c_str(),
                                  ImVec2(ImGui::GetFrameHeight(),
                                         control.rect.Empty() ? 120.0f : control.rect.height),
                                  &value, control.maximum, control.minimum, "")
              : ImGui::SliderInt(Label({}, id).c_str(), &value, control.minimum, control.maximum);
      if (moved && control.tickStep > 1) {
        value = control.minimum + (value - control.minimum + control.tickStep / 2) /
                                      control.tickStep * control.tickStep;
        value = std::min(value, control.maximum);
      }
      if (moved && value != control.value) valueChanged(value);
      break;
    }
    case DialogControlKind::kEdit:
      DrawEdit(dialog, control, onChange, state, actions);
      break;
    case DialogControlKind::kListView:
      DrawListView(dialog, control, onChange, state, actions);
      break;
    case DialogControlKind::kGroupBox:
      ImGui::TextUnformatted(caption.utf8.c_str());
      groups->push_back(ImGui::GetCursorScreenPos());
      ImGui::Indent();
      ImGui::BeginGroup();
      break;
    case DialogControlKind::kGroupEnd:
      if (!groups->empty()) {
        ImGui::EndGroup();
        ImGui::Unindent();
        const ImVec2 start = groups->back();
        groups->pop_back();
        const ImVec2 end = ImGui::GetItemRectMax();
        ImGui::GetWindowDrawList()->AddRect(
            ImVec2(start.x - 4, start.y - 4),
            ImVec2(
                std::max(end.x, ImGui::GetWindowContentRegionMax().x + ImGui::GetWindowPos().x - 4),
                end.y + 4),
            ImGui::GetColorU32(ImGuiCol_Border));
        ImGui::Dummy(ImVec2(0, 4));
      }
      break;
    case DialogControlKind::kUpDown: {
      if (DrawnAsArrows(control)) {
        if (const std::optional<int> stepped = DrawUpDownArrows(dialog, control, state)) {
          valueChanged(*stepped);
        }
        break;
      }
      int value = control.value;
      if (ImGui::InputInt(Label({}, id).c_str(), &value)) {
        value = std::clamp(value, std::min(control.minimum, control.maximum),
                           std::max(control.minimum, control.maximum));
        if (value != control.value) valueChanged(value);
      }
      break;
    }
    case DialogControlKind::kTabBar:
      DrawTabBar(dialog, control, onChange, state, actions);
      break;
    case DialogControlKind::kScrollBar:
      DrawScrollBar(dialog, control, onChange, actions);
      break;
    case DialogControlKind::kStatusGrip:
      break;
  }
  if (ImGui::IsItemFocused()) state.focusedId = id;
  ImGui::EndDisabled();
  return caption;
}

// The width the toolkit gives a control it places: its caption's, or a width in full-width
// characters.
float FlowWidth(const DialogControl& control) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float caption = ImGui::CalcTextSize(SjisToUtf8(control.textSjis).c_str()).x;
  if (control.widthChars > 0) return static_cast<float>(control.widthChars) * ImGui::GetFontSize();
  switch (control.kind) {
    case DialogControlKind::kEdit:
    case DialogControlKind::kSlider:
    case DialogControlKind::kUpDown:
      return 12 * ImGui::GetFontSize();
    case DialogControlKind::kRadio:
    case DialogControlKind::kCheck:
      return ImGui::GetFrameHeight() + style.ItemInnerSpacing.x + caption;
    case DialogControlKind::kButton:
    case DialogControlKind::kPushButton:
    case DialogControlKind::kPushCheck:
      return caption + 2 * style.FramePadding.x;
    case DialogControlKind::kStatic:
      return caption;
    default:
      return 0.0f;
  }
}

// Places the next control: at its rectangle (client coordinates, the client area clientTop
// below the window's top, under its caption and menu bar), on the line of the one before, or with
// a width in full-width characters.
void PlaceControl(const DialogControl& control, bool first, float clientTop) {
  if (!control.rect.Empty()) {
    ImGui::SetCursorPos(
        ImVec2(static_cast<float>(control.rect.x), static_cast<float>(control.rect.y) + clientTop));
    if (control.kind != DialogControlKind::kButton &&
        control.kind != DialogControlKind::kPushButton &&
        control.kind != DialogControlKind::kPushCheck) {
      ImGui::SetNextItemWidth(static_cast<float>(control.rect.width));
    }
    return;
  }
  const float width = FlowWidth(control);
  if (control.sameLine && !first) {
    // A control that would pass the widest dialog the game's window holds starts a new line.
    const float right = ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x +
                        ImGui::GetStyle().ItemSpacing.x + width;
    if (right <= FlowRight()) ImGui::SameLine();
  }
  if (control.widthChars > 0 || control.kind == DialogControlKind::kEdit ||
      control.kind == DialogControlKind::kSlider || control.kind == DialogControlKind::kUpDown) {
    ImGui::SetNextItemWidth(width);
  }
}

bool EnterPressed() {
  return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
}

// Draws a menu's items; the chosen id goes to *chosen. rightArmed: a right press was seen while
// the menu was up, so that its release chooses.
void DrawMenuItems(const Menu& menu, int* chosen, bool rightArmed) {
  for (std::size_t i = 0; i < menu.size(); ++i) {
    const MenuItem& item = menu[i];
    if (item.separator) {
      ImGui::Separator();
      continue;
    }
    const std::string label = Label(item.captionSjis, static_cast<int>(i));
    if (!item.children.empty()) {
      if (ImGui::BeginMenu(label.c_str(), item.enabled)) {
        DrawMenuItems(item.children, chosen, rightArmed);
        ImGui::EndMenu();
      }
      continue;
    }
    if (ImGui::MenuItem(label.c_str(), nullptr, item.checked, item.enabled)) *chosen = item.id;
    if (item.enabled && rightArmed && ImGui::IsItemHovered() && ImGui::IsMouseReleased(1)) {
      *chosen = item.id;
    }
    // Enter chooses the highlighted item as Space does.
    const bool highlighted =
        (ImGui::IsItemFocused() && !GImGui->NavDisableHighlight) || ImGui::IsItemHovered();
    if (item.enabled && highlighted && EnterPressed()) {
      *chosen = item.id;
      ImGui::CloseCurrentPopup();
    }
  }
}

bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The sizing code of the edges that moved from old to now; 0 for a move.
int SizingEdge(const Rect& old, const Rect& now) {
  if (old.width == now.width && old.height == now.height) return 0;
  const bool left = old.x != now.x;
  const bool top = old.y != now.y;
  const bool right = !left && old.x + old.width != now.x + now.width;
  const bool bottom = !top && old.y + old.height != now.y + now.height;
  if (top) return left ? kSizingTopLeft : right ? kSizingTopRight : kSizingTop;
  if (bottom) return left ? kSizingBottomLeft : right ? kSizingBottomRight : kSizingBottom;
  return left ? kSizingLeft : kSizingRight;
}

// A window of the host, or a resizable dialog, that the player dragged or sized: the handler
// hears the rectangle and may answer another, which the window takes at the next frame, its
// caption kept inside the host.
void ProposeRect(DialogSpec& dialog, const DialogChange& onChange, DialogUiState& state,
                 const Rect& proposed, Actions* actions) {
  const int edge = SizingEdge(dialog.rect, proposed);
  actions->push_back([&dialog, &onChange, &state, proposed, edge] {
    dialog.rect = proposed;
    DialogEvent event =
        MakeEvent(edge != 0 ? DialogEventKind::kSizing : DialogEventKind::kMoving, 0);
    event.rect = proposed;
    event.edge = edge;
    NotifyDialog(dialog, onChange, event);
    const ImVec2 host = ImGui::GetMainViewport()->Size;
    dialog.rect =
        KeepCaptionInside(dialog.rect, {static_cast<int>(host.x), static_cast<int>(host.y)},
                          static_cast<int>(ImGui::GetFrameHeight()));
    if (!SameRect(dialog.rect, proposed)) state.forceRect = true;
  });
}

// A dialog whose controls carry their rectangles, as a template lays them out.
bool LaidOutByTemplate(const DialogSpec& dialog) {
  return dialog.clientWidth > 0 ||
         std::any_of(dialog.controls.begin(), dialog.controls.end(),
                     [](const DialogControl& c) { return !c.rect.Empty(); });
}

ImFont* AtlasFontOf(AtlasFont which) {
  ImFontAtlas* fonts = ImGui::GetIO().Fonts;
  return which < fonts->Fonts.Size ? fonts->Fonts[which] : ImGui::GetFont();
}

Rect RectOf(ImVec2 min, ImVec2 max) {
  return {static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(max.x - min.x),
          static_cast<int>(max.y - min.y)};
}

void NoteDrawnControl(DialogUiState& state, const DialogControl& control, const Caption& caption,
                      const ImVec2& viewportPos) {
  DrawnControl drawn;
  drawn.id = control.id;
  drawn.kind = control.kind;
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  drawn.rect = RectOf(ImVec2(min.x - viewportPos.x, min.y - viewportPos.y),
                      ImVec2(max.x - viewportPos.x, max.y - viewportPos.y));
  drawn.placed = control.rect;
  drawn.captionWidth = static_cast<int>(std::ceil(caption.width));
  drawn.captionRoom = static_cast<int>(caption.room);
  drawn.captionCut = caption.cut;
  state.drawn.controls.push_back(drawn);
}

// Draws a dialog's window for this frame. Returns the actions to run after it.
Actions DrawDialogWindow(SDL_Renderer* renderer, DialogSpec& dialog, const DialogChange& onChange,
                         DialogUiState& state, const char* windowId, bool centre, bool disabled) {
  Actions actions;
  ++state.frame;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const bool appearing = state.frame == 1;
  const ToolWindowSpec& tool = dialog.tool;
  const bool templated = LaidOutByTemplate(dialog);
  ImGui::PushFont(AtlasFontOf(templated ? kTemplateFont : kDialogFont));
  if (tool.bringToFront || tool.takeFocus) {
    ImGui::SetNextWindowFocus();
    dialog.tool.bringToFront = dialog.tool.takeFocus = false;
  }
  if (state.forceRect) {
    ImGui::SetNextWindowPos(
        ImVec2(static_cast<float>(dialog.rect.x), static_cast<float>(dialog.rect.y)));
    ImGui::SetNextWindowSize(
        ImVec2(static_cast<float>(dialog.rect.width), static_cast<float>(dialog.rect.height)));
    state.forceRect = false;
  } else if (!dialog.rect.Empty() && appearing) {
    ImGui::SetNextWindowPos(
        ImVec2(static_cast<float>(dialog.rect.x), static_cast<float>(dialog.rect.y)));
    if (dialog.resizable) {
      ImGui::SetNextWindowSize(
          ImVec2(static_cast<float>(dialog.rect.width), static_cast<float>(dialog.rect.height)));
    }
  } else if (centre || state.centring || (dialog.rect.Empty() && appearing)) {
    // A window fitted to its controls has its size only after its first frame: it is centred
    // again in the second.
    state.centring = appearing;
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  }
  // A template's window has its caption's height and no padding: the template holds the
  // margins. A tool window's small caption is the title bar without its padding. Both are read
  // when the window begins.
  int pushedStyles = 0;
  if (templated) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(ImGui::GetStyle().FramePadding.x,
                               (kTemplateCaptionPixels - kTemplateFontPixels) / 2));
    pushedStyles = 2;
  } else if (tool.smallCaption) {
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 0.0f));
    pushedStyles = 1;
  }
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
  const float menuBar = tool.menu.empty() ? 0.0f : ImGui::GetFrameHeight();
  const bool templateSize = dialog.clientWidth > 0 && dialog.clientHeight > 0;
  const ImVec2 sizeOfTemplate(
      static_cast<float>(dialog.clientWidth),
      static_cast<float>(dialog.clientHeight) + kTemplateCaptionPixels + menuBar);
  if (dialog.resizable) {
    ImGui::SetNextWindowSizeConstraints(
        ImVec2(static_cast<float>(dialog.minWidth), static_cast<float>(dialog.minHeight)),
        ImVec2(FLT_MAX, FLT_MAX));
    if (templateSize && appearing && dialog.rect.Empty()) ImGui::SetNextWindowSize(sizeOfTemplate);
  } else if (templateSize) {
    ImGui::SetNextWindowSize(sizeOfTemplate);
    flags |= ImGuiWindowFlags_NoResize;
  } else {
    flags |= ImGuiWindowFlags_AlwaysAutoResize;
  }
  if (!tool.menu.empty()) flags |= ImGuiWindowFlags_MenuBar;
  bool open = true;
  const std::string caption = SjisToUtf8(dialog.captionSjis) + "###" + windowId;
  const bool shown = ImGui::Begin(caption.c_str(), dialog.closable ? &open : nullptr, flags);
  ImGui::PopStyleVar(pushedStyles);
  state.drawn = {};
  // A window that shrank (leaving full screen) would leave the dialog where the player cannot
  // reach it: it comes back inside, its top left first.
  if (!appearing &&
      (viewport->Size.x != state.viewportSize.x || viewport->Size.y != state.viewportSize.y)) {
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    const ImVec2 kept(
        std::max(viewport->Pos.x, std::min(pos.x, viewport->Pos.x + viewport->Size.x - size.x)),
        std::max(viewport->Pos.y, std::min(pos.y, viewport->Pos.y + viewport->Size.y - size.y)));
    if (kept.x != pos.x || kept.y != pos.y) ImGui::SetWindowPos(kept);
  }
  state.viewportSize = viewport->Size;
  if (shown) {
    ImGui::BeginDisabled(disabled || tool.disabled);
    if (!tool.menu.empty() && ImGui::BeginMenuBar()) {
      int chosen = 0;
      DrawMenuItems(tool.menu, &chosen, false);
      ImGui::EndMenuBar();
      if (chosen != 0) {
        DialogEvent event = MakeEvent(DialogEventKind::kCommand, 0);
        event.key = chosen;
        Later(&actions, dialog, onChange, event);
      }
    }
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    const float clientTop = window->InnerRect.Min.y - window->Pos.y;
    if (templated) {
      ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, kTemplateFramePadding);
      ImGui::PushStyleVar(ImGuiStyleVar_ItemInnerSpacing, kTemplateInnerSpacing);
    }
    std::vector<ImVec2> groups;
    TakeMouseForArrows(state);
    bool first = true;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
      DialogControl& control = dialog.controls[i];
      if (!control.visible) continue;
      PlaceControl(control, first, clientTop);
      first = false;
      if (control.id != 0 &&
          ((appearing && control.id == dialog.focusId) || control.id == dialog.focusRequest)) {
        ImGui::SetKeyboardFocusHere();
        if (control.id == dialog.focusRequest) dialog.focusRequest = 0;
      }
      // A group holds the parts of a control (an up-down's buttons, a scroll bar's arrows), so
      // that its whole rectangle is known; a group box opens and closes groups of its own.
      const bool whole = control.kind != DialogControlKind::kGroupBox &&
                         control.kind != DialogControlKind::kGroupEnd;
      if (whole) ImGui::BeginGroup();
      const Caption drawnCaption =
          DrawControl(renderer, dialog, control, onChange, state, &actions, &groups);
      if (whole) ImGui::EndGroup();
      if (control.kind != DialogControlKind::kGroupEnd &&
          control.kind != DialogControlKind::kStatusGrip) {
        NoteDrawnControl(state, control, drawnCaption, viewport->Pos);
      }
    }
    while (!groups.empty()) {
      ImGui::EndGroup();
      ImGui::Unindent();
      groups.pop_back();
    }
    if (templated) ImGui::PopStyleVar(2);
    ImGui::EndDisabled();
    const bool focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
    state.focused = focused;
    if (focused && !disabled && !ImGui::IsAnyItemActive()) {
      const int id = EnterButton(dialog, state.focusedId);
      if (id != 0 && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false)) {
        actions.push_back([&dialog, &onChange, id] {
          if (DialogControl* button = FindDialogControl(dialog, id)) {
            PressDialogControl(dialog, *button, onChange);
          }
        });
      }
      if (dialog.closable && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        open = false;
      }
    }
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    const Rect now{static_cast<int>(pos.x - viewport->Pos.x),
                   static_cast<int>(pos.y - viewport->Pos.y), static_cast<int>(size.x),
                   static_cast<int>(size.y)};
    state.drawn.captionSjis = dialog.captionSjis;
    state.drawn.windowId = tool.windowId;
    state.drawn.inHost = tool.inHost;
    state.drawn.surfaceWidth = static_cast<int>(viewport->Size.x);
    state.drawn.surfaceHeight = static_cast<int>(viewport->Size.y);
    state.drawn.window = now;
    state.drawn.client = {now.x, now.y + static_cast<int>(clientTop), now.width,
                          now.height - static_cast<int>(clientTop)};
    if ((tool.inHost || dialog.resizable) && !appearing && !SameRect(now, dialog.rect)) {
      ProposeRect(dialog, onChange, state, now, &actions);
    }
    dialog.rect = now;
  }
  ImGui::End();
  ImGui::PopFont();
  if (!open) state.closeRequested = true;
  // Keys, then dropped files, go to the focused control.
  const int focusedId = state.focusedId;
  const DialogControl* focusedControl = FindDialogControl(dialog, focusedId);
  const bool focusedList =
      focusedControl != nullptr && (focusedControl->kind == DialogControlKind::kListView ||
                                    focusedControl->kind == DialogControlKind::kImage);
  // A list or picture hears the first press only; a dialog that asks for keys hears them all.
  for (const DialogKey& key : state.keys) {
    if (focusedId != 0 && (dialog.hearKeys || (focusedList && key.down && !key.repeat))) {
      DialogEvent event = MakeEvent(DialogEventKind::kKey, focusedId);
      event.key = key.vk;
      event.down = key.down;
      event.repeat = key.repeat;
      Later(&actions, dialog, onChange, event);
    }
  }
  state.keys.clear();
  // Files dropped together are one drop: the edit takes the first.
  if (state.dropTarget != 0 && !state.drops.empty()) {
    DialogEvent event = MakeEvent(DialogEventKind::kDrop, state.dropTarget);
    event.textSjis = Utf8ToSjis(state.drops.front());
    event.textLost = !SjisHoldsExactly(state.drops.front());
    Later(&actions, dialog, onChange, event);
  }
  state.drops.clear();
  state.dropTarget = 0;
  return actions;
}

void RunActions(const Actions& actions, const DialogSpec& dialog) {
  for (const auto& action : actions) {
    if (dialog.ended) break;
    action();
  }
}

}  // namespace

void LimitDialogFrames(int frames) { frameLimit = frames; }

void KeepDrawnDialogs(bool keep, bool pictures) {
  drawnDialogs.keep = keep;
  drawnDialogs.pictures = keep && pictures;
  if (!keep) drawnDialogs.kept.clear();
}

std::vector<DrawnDialog> TakeDrawnDialogs() {
  std::vector<DrawnDialog> taken;
  taken.swap(drawnDialogs.kept);
  return taken;
}

int DialogFontBuilds() { return fontBuilds; }

namespace {

// The atlas's texture id in the shared font atlas: each surface draws its own texture for it.
ImTextureID const kAtlasMark = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(1));

// The font atlas of the run, built once and shared by the main window's and the host's
// contexts; null when the dialog font cannot be had.
ImFontAtlas* SharedAtlas(std::string* error) {
  static std::unique_ptr<ImFontAtlas> atlas;
  static std::string failure;
  if (atlas != nullptr) return atlas.get();
  if (failure.empty()) {
    auto built = std::make_unique<ImFontAtlas>();
    const std::string fontFile = FontFamilyFile(kDialogFamily);
    bool added = !fontFile.empty();
    for (float pixels : {kFontPixels, kDialogFontPixels, kTemplateFontPixels}) {
      added = added && built->AddFontFromFileTTF(fontFile.c_str(), pixels, nullptr,
                                                 Cp932GlyphRanges()) != nullptr;
    }
    if (!added) {
      failure = "the dialog font is not installed";
    } else {
      unsigned char* pixels = nullptr;
      int width = 0, height = 0;
      built->GetTexDataAsRGBA32(&pixels, &width, &height);
      ++fontBuilds;
      built->SetTexID(kAtlasMark);
      atlas = std::move(built);
      return atlas.get();
    }
  }
  *error = failure;
  return nullptr;
}

}  // namespace

bool DialogCaptionFits(const DialogControl& control) {
  std::string error;
  const ImFontAtlas* atlas = SharedAtlas(&error);
  if (atlas == nullptr || atlas->Fonts.empty()) return false;
  const std::string utf8 = SjisToUtf8(control.textSjis);
  const float text = atlas->Fonts[0]->CalcTextSizeA(kFontPixels, FLT_MAX, 0.0f, utf8.c_str()).x;
  // Dear ImGui's buttons keep the style's frame padding on each side of the caption.
  return text + 2 * ImGuiStyle().FramePadding.x <= static_cast<float>(control.rect.width);
}

// One SDL window with a Dear ImGui context of its own over its renderer.
struct ImGuiSurface {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool ownsWindow = false;
  ImGuiContext* context = nullptr;
  SDL_Texture* atlas = nullptr;
  bool started = false;
  std::string error;

  ImGuiSurface(SDL_Window* w, SDL_Renderer* r, bool owns)
      : window(w), renderer(r), ownsWindow(owns) {}
  ~ImGuiSurface() {
    if (context != nullptr) {
      ImGui::SetCurrentContext(context);
      if (started) ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext(context);
    }
    if (atlas != nullptr) SDL_DestroyTexture(atlas);
    if (ownsWindow) {
      if (renderer != nullptr) SDL_DestroyRenderer(renderer);
      if (window != nullptr) SDL_DestroyWindow(window);
    }
  }
  ImGuiSurface(const ImGuiSurface&) = delete;
  ImGuiSurface& operator=(const ImGuiSurface&) = delete;

  bool Start(std::string* why) {
    if (started) {
      ImGui::SetCurrentContext(context);
      return true;
    }
    if (!error.empty() || window == nullptr || renderer == nullptr) {
      *why = error.empty() ? "there is no window" : error;
      return false;
    }
    ImFontAtlas* fonts = SharedAtlas(&error);
    if (fonts == nullptr) {
      *why = error;
      return false;
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width,
                              height);
    if (atlas == nullptr) {
      error = SDL_GetError();
      *why = error;
      return false;
    }
    SDL_UpdateTexture(atlas, nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    IMGUI_CHECKVERSION();
    context = ImGui::CreateContext(fonts);
    // A new context does not become the current one while another is.
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    if (!ImGui_ImplSDL2_InitForSDLRenderer(window)) {
      error = "the dialogs cannot take the window's input";
      *why = error;
      return false;
    }
    started = true;
    return true;
  }

  void NewFrame() {
    ImGui::SetCurrentContext(context);
    // The toolkit holds the mouse for the window that has the keyboard while a button is down;
    // held for the other window, a press here would have its release and moves go there.
    SDL_Window* keyboard = SDL_GetKeyboardFocus();
    auto held = [keyboard] {
      return keyboard != nullptr && (SDL_GetWindowFlags(keyboard) & SDL_WINDOW_MOUSE_CAPTURE) != 0;
    };
    const bool heldBefore = held();
    ImGui_ImplSDL2_NewFrame();
    if (keyboard != window && !heldBefore && held()) SDL_CaptureMouse(SDL_FALSE);
    // The backend places the mouse by SDL's position of the window, which a framing window
    // manager can put off by the frame's place; the window's own events place it truly. A
    // pointer over another window is not over this one's controls, but a drag this window
    // holds follows the pointer outside it.
    int x = 0, y = 0;
    const bool buttons = SDL_GetMouseState(&x, &y) != 0;
    ImVec2 mouse(-FLT_MAX, -FLT_MAX);
    if (SDL_GetMouseFocus() == window) {
      mouse = ImVec2(static_cast<float>(x), static_cast<float>(y));
    } else if (buttons && keyboard == window) {
      SDL_GetGlobalMouseState(&x, &y);
      const Point origin = WindowOrigin(window);
      mouse = ImVec2(static_cast<float>(x - origin.x), static_cast<float>(y - origin.y));
    }
    ImGui::GetIO().MousePos = mouse;
    ImGui::NewFrame();
  }

  // Draws ImGui's lists through the renderer's triangle call, each command cut to its clip.
  void Render() {
    const ImDrawData* data = ImGui::GetDrawData();
    if (data == nullptr) return;
    SDL_Rect oldClip;
    SDL_RenderGetClipRect(renderer, &oldClip);
    for (int n = 0; n < data->CmdListsCount; ++n) {
      const ImDrawList* list = data->CmdLists[n];
      const ImDrawVert* vertices = list->VtxBuffer.Data;
      for (const ImDrawCmd& cmd : list->CmdBuffer) {
        if (cmd.UserCallback != nullptr) continue;
        const ImVec2 origin = data->DisplayPos;
        const SDL_Rect clip{static_cast<int>(cmd.ClipRect.x - origin.x),
                            static_cast<int>(cmd.ClipRect.y - origin.y),
                            static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x),
                            static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
        if (clip.w <= 0 || clip.h <= 0) continue;
        SDL_RenderSetClipRect(renderer, &clip);
        const ImDrawVert* first = vertices + cmd.VtxOffset;
        SDL_Texture* texture =
            cmd.GetTexID() == kAtlasMark ? atlas : static_cast<SDL_Texture*>(cmd.GetTexID());
        SDL_RenderGeometryRaw(renderer, texture, reinterpret_cast<const float*>(&first->pos),
                              sizeof(ImDrawVert), reinterpret_cast<const SDL_Color*>(&first->col),
                              sizeof(ImDrawVert), reinterpret_cast<const float*>(&first->uv),
                              sizeof(ImDrawVert),
                              list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                              list->IdxBuffer.Data + cmd.IdxOffset, static_cast<int>(cmd.ElemCount),
                              sizeof(ImDrawIdx));
      }
    }
    SDL_RenderSetClipRect(renderer, oldClip.w > 0 ? &oldClip : nullptr);
  }

  std::uint32_t WindowId() const { return window != nullptr ? SDL_GetWindowID(window) : 0; }
};

namespace {

// The window an event belongs to (0: none, as for a quit request).
std::uint32_t EventWindow(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID;
    case SDL_TEXTEDITING:
      return event.edit.windowID;
    case SDL_TEXTINPUT:
      return event.text.windowID;
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE:
      return event.drop.windowID;
    default:
      return 0;
  }
}

// Frames the main window's layer draws after an event reached it, for the bar's marks to follow.
constexpr int kOverlaySettleFrames = 3;

// Alt+Enter switches the screen mode from wherever the focus is: its Enter is never a dialog's.
bool IsAltEnter(const SDL_Event& sdl) {
  return (sdl.type == SDL_KEYDOWN || sdl.type == SDL_KEYUP) &&
         (sdl.key.keysym.mod & KMOD_ALT) != 0 &&
         VirtualKeyFromSdl(sdl.key.keysym, false) == kVkReturn;
}

}  // namespace

SdlUiLayer::SdlUiLayer(SDL_Window* window, SDL_Renderer* renderer)
    : main_(std::make_unique<ImGuiSurface>(window, renderer, false)) {}

SdlUiLayer::~SdlUiLayer() {
  modelessStates_.clear();
  host_.reset();
  main_.reset();
}

bool SdlUiLayer::Start(std::string* error) {
  if (!main_->Start(error)) return false;
  if (lastTick_ == 0) lastTick_ = TimeGetTime();
  return true;
}

int SdlUiLayer::MenuBarPixels() { return static_cast<int>(kFontPixels) + 2 * 3; }

namespace {

bool MainDialogShown() {
  const auto& dialogs = ModelessDialogs();
  return std::any_of(dialogs.begin(), dialogs.end(),
                     [](const auto& d) { return d->shown && !d->spec.tool.inHost; });
}

}  // namespace

bool SdlUiLayer::HasOverlay() const { return MenuBarShownNow() || MainDialogShown(); }

bool SdlUiLayer::CoversPicture(bool barOverPicture) const {
  return MainDialogShown() || !TextFields().empty() || BarHasKeyboard() ||
         (MenuBarShownNow() && barOverPicture);
}

bool SdlUiLayer::WantsFrames() const {
  const bool dialogShown = MainDialogShown();
  // The menu bar alone changes only as the player acts on it.
  return dialogShown || !TextFields().empty() || BarHasKeyboard() || overlayOwedFrames_ > 0;
}

std::optional<bool> SdlUiLayer::TakeFieldEvent(const SDL_Event& sdl) {
  const bool dialogFocused = ModelessDialogHasFocus() || BarHasKeyboard();
  switch (sdl.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (FocusedTextField() == 0 || dialogFocused) return std::nullopt;
      const int vk = VirtualKeyFromSdl(sdl.key.keysym, (SDL_GetModState() & KMOD_NUM) != 0);
      // Tab, Enter and Escape are the owner's: Dear ImGui would move or end the edit with them.
      if (vk != kVkTab && vk != kVkReturn && vk != kVkEscape) ImGui_ImplSDL2_ProcessEvent(&sdl);
      if (vk != 0)
        RouteKeyToTextField(KeyEvent(sdl.type == SDL_KEYDOWN, vk, sdl.key.repeat != 0), false);
      return true;
    }
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
      if (FocusedTextField() == 0 || dialogFocused) return std::nullopt;
      ImGui_ImplSDL2_ProcessEvent(&sdl);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const Point at{sdl.button.x, sdl.button.y - clientTop_};
      const int field = TextFieldAt(at);
      if (field == 0 || IsPointOverModelessDialog(at) ||
          (MenuBarShownNow() && sdl.button.y < MenuBarPixels())) {
        return std::nullopt;
      }
      ImGui_ImplSDL2_ProcessEvent(&sdl);
      if (sdl.type == SDL_MOUSEBUTTONDOWN) {
        if (sdl.button.button == SDL_BUTTON_RIGHT) {
          NoteTextFieldMouse(field, TextFieldEventKind::kRightButtonDown);
        } else {
          FocusTextField(field);
        }
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      const int field = TextFieldAt({sdl.motion.x, sdl.motion.y - clientTop_});
      ImGui_ImplSDL2_ProcessEvent(&sdl);
      // The game's mouse follows the cursor over a field.
      if (field != 0) NoteTextFieldMouse(field, TextFieldEventKind::kMouseMove);
      return field == 0 && HasOverlay() && ImGui::GetIO().WantCaptureMouse;
    }
    default:
      return std::nullopt;
  }
}

// Whether a press or release belongs to the overlay. The toolkit's own answer comes from where
// the pointer was at its last frame; a pointer moved off a dialog and pressed before the next
// frame would lose its press to the dialog, so a button elsewhere is placed by its own point: on a
// dialog, with a popup open (which takes the click that closes it), or the release of a press the
// overlay took.
bool SdlUiLayer::ButtonOverOverlay(const SDL_MouseButtonEvent& button) const {
  const ImGuiIO& io = ImGui::GetIO();
  if (io.MousePos.x == static_cast<float>(button.x) &&
      io.MousePos.y == static_cast<float>(button.y)) {
    return io.WantCaptureMouse;
  }
  const int index = button.button - 1;
  return IsPointOverModelessDialog({button.x, button.y - clientTop_}) ||
         ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel) ||
         (button.type == SDL_MOUSEBUTTONUP && index >= 0 &&
          index < IM_ARRAYSIZE(io.MouseDownOwned) && io.MouseDownOwned[index]);
}

bool SdlUiLayer::TakeEvent(const SDL_Event& sdl, std::deque<Event>* events) {
  if (!TextFields().empty()) {
    std::string error;
    if (Start(&error)) {
      if (std::optional<bool> taken = TakeFieldEvent(sdl)) return *taken;
    }
  }
  if (!main_->started || !HasOverlay()) return false;
  overlayOwedFrames_ = kOverlaySettleFrames;
  ImGui::SetCurrentContext(main_->context);
  if (sdl.type == SDL_KEYDOWN || sdl.type == SDL_KEYUP) {
    if (ModelessDialogHasFocus()) {
      TakeOverlayKey(sdl);
      return true;
    }
    // Alt+Enter is the game's alone: a dialog that takes the focus after its press (the one it
    // opens) would find Enter held in the toolkit with no release to come, and repeat its default
    // button.
    if (IsAltEnter(sdl)) return false;
    ImGui_ImplSDL2_ProcessEvent(&sdl);
    const int vk = VirtualKeyFromSdl(sdl.key.keysym, (SDL_GetModState() & KMOD_NUM) != 0);
    return TakeBarKey(sdl.type == SDL_KEYDOWN, vk).value_or(false);
  }
  ImGui_ImplSDL2_ProcessEvent(&sdl);
  const ImGuiIO& io = ImGui::GetIO();
  switch (sdl.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (MenuBarShownNow() && sdl.button.y < MenuBarPixels() && !barPopupOpen_) {
        Event open;
        open.type = EventType::kInitMenu;
        events->push_back(open);
      }
      [[fallthrough]];
    case SDL_MOUSEBUTTONUP:
      return ButtonOverOverlay(sdl.button) || (MenuBarShownNow() && sdl.button.y < MenuBarPixels());
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_TEXTINPUT:
      return ModelessDialogHasFocus();
    default:
      return false;
  }
}

void SdlUiLayer::TakeOverlayKey(const SDL_Event& sdl) {
  const int vk = VirtualKeyFromSdl(sdl.key.keysym, (SDL_GetModState() & KMOD_NUM) != 0);
  const Event event = KeyEvent(sdl.type == SDL_KEYDOWN, vk, sdl.key.repeat != 0);
  if (IsAltEnter(sdl)) {
    NoteInputEvent(event);
    return;
  }
  if (vk != 0) NoteKeyTakenElsewhere(event);
  ImGui_ImplSDL2_ProcessEvent(&sdl);
  if (vk != 0) overlayKeys_.push_back({vk, sdl.type == SDL_KEYDOWN, sdl.key.repeat != 0});
}

std::optional<bool> SdlUiLayer::TakeBarKey(bool down, int vk) {
  if (vk <= 0 || vk >= kKeyCount) return std::nullopt;
  if (down) {
    if (!BarHasKeyboard()) {
      barKeys_.reset(vk);
      return std::nullopt;
    }
    // A repeat of a key the game holds leaves its release to the game.
    if (!IsKeyDown(vk)) barKeys_.set(vk);
    return true;
  }
  if (barKeys_.test(vk)) {
    barKeys_.reset(vk);
    return true;
  }
  if (BarHasKeyboard()) return !IsKeyDown(vk);
  return std::nullopt;
}

void SdlUiLayer::DrawMenuBar(bool disabled, std::deque<Event>* events) {
  if (!MenuBarShownNow()) return;
  int chosen = 0;
  barPopupOpen_ = false;
  if (ImGui::BeginMainMenuBar()) {
    ImGui::BeginDisabled(disabled);
    const Menu& bar = CurrentMenuBar();
    for (std::size_t i = 0; i < bar.size(); ++i) {
      const MenuItem& item = bar[i];
      const std::string label = Label(item.captionSjis, static_cast<int>(i));
      if (item.children.empty()) {
        if (!item.separator &&
            ImGui::MenuItem(label.c_str(), nullptr, item.checked, item.enabled)) {
          chosen = item.id;
        }
      } else {
        // Opened from the keyboard: the popup takes the navigation, Escape closes it.
        if (barKeyboardOpen_ && item.enabled) {
          ImGui::OpenPopup(label.c_str());
          barKeyboardOpen_ = false;
        }
        const bool open = ImGui::BeginMenu(label.c_str(), item.enabled);
        // Enter opens the highlighted label's popup, as Space and Down do.
        if (!open && ImGui::IsItemFocused() && EnterPressed()) ImGui::OpenPopup(label.c_str());
        // Going from one popup to the next, the toolkit draws neither for a frame.
        barPopupOpen_ = barPopupOpen_ || open || ImGui::IsPopupOpen(label.c_str());
        if (!open) continue;
        DrawMenuItems(item.children, &chosen, false);
        ImGui::EndMenu();
      }
    }
    ImGui::EndDisabled();
    ImGui::EndMainMenuBar();
  }
  // The keyboard's highlight on a label (Escape takes it off, the mouse hides it).
  const ImGuiContext& g = *GImGui;
  const ImGuiWindow* barWindow = ImGui::FindWindowByName("##MainMenuBar");
  barNavigated_ = barWindow != nullptr && g.NavWindow != nullptr &&
                  g.NavWindow->RootWindow == barWindow && g.NavLayer == ImGuiNavLayer_Menu &&
                  !g.NavDisableHighlight;
  if (chosen != 0 && events != nullptr) {
    Event command;
    command.type = EventType::kMenuCommand;
    command.command = chosen;
    events->push_back(command);
  }
}

void SdlUiLayer::DrawModelessDialogs(bool inHost, bool disabled) {
  std::uint32_t& last = inHost ? lastHostTick_ : lastTick_;
  const std::uint32_t now = TimeGetTime();
  const std::uint32_t elapsed = now - last;
  last = now;
  std::deque<DialogKey>& keys = inHost ? hostKeys_ : overlayKeys_;
  // Handles, not records: a handler may open or close dialogs.
  std::vector<ModelessHandle> handles;
  for (const auto& dialog : ModelessDialogs()) {
    if (dialog->shown && dialog->spec.tool.inHost == inHost) handles.push_back(dialog->handle);
  }
  std::vector<std::pair<ModelessHandle, Actions>> pending;
  for (ModelessHandle handle : handles) {
    ModelessDialog* dialog = FindModeless(handle);
    auto& state = modelessStates_[handle];
    if (!state) state = std::make_unique<DialogUiState>();
    if (dialog->focused) state->keys.assign(keys.begin(), keys.end());
    if (inHost) state->drops = hostDrops_;
    const std::string windowId = "modeless" + std::to_string(handle);
    SDL_Renderer* renderer = inHost ? host_->renderer : main_->renderer;
    Actions actions = DrawDialogWindow(renderer, dialog->spec, dialog->onChange, *state,
                                       windowId.c_str(), dialog->centre, disabled);
    dialog->centre = false;
    if (!disabled) dialog->focused = state->focused;
    if (state->closeRequested) {
      state->closeRequested = false;
      actions.push_back([handle] {
        if (ModelessDialog* d = FindModeless(handle)) {
          NotifyDialog(d->spec, d->onChange, MakeEvent(DialogEventKind::kClose, 0));
        }
      });
    }
    if (!disabled) {
      actions.push_back([handle, elapsed] {
        if (ModelessDialog* d = FindModeless(handle)) {
          DialogEvent tick = MakeEvent(DialogEventKind::kTick, 0);
          tick.elapsedMs = elapsed;
          NotifyDialog(d->spec, d->onChange, tick);
        }
      });
    }
    pending.emplace_back(handle, std::move(actions));
  }
  keys.clear();
  if (inHost) hostDrops_.clear();
  for (auto& entry : pending) modelessActions_.push_back(std::move(entry));
}

void SdlUiLayer::RunModelessActions() {
  // An action may run a modal dialog, whose frames add actions of their own.
  std::vector<std::pair<ModelessHandle, std::vector<std::function<void()>>>> pending;
  pending.swap(modelessActions_);
  for (auto& [handle, actions] : pending) {
    for (const auto& action : actions) {
      // An action may close its dialog: the rest of its actions are dropped with it.
      if (FindModeless(handle) == nullptr) break;
      action();
    }
  }
}

void SdlUiLayer::ForgetModeless(ModelessHandle handle) { modelessStates_.erase(handle); }

namespace {

ImU32 FieldColour(std::uint32_t rgb) {
  return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
}

}  // namespace

void SdlUiLayer::DrawTextFields(bool disabled) {
  const int focused = FocusedTextField();
  // Dear ImGui's active edit follows the focus the fields' owner gave.
  if (activeField_ != 0 && activeField_ != focused) {
    ImGui::ClearActiveID();
    activeField_ = 0;
  }
  std::vector<std::pair<int, std::string>> typed;
  for (const TextFieldRecord& field : TextFields()) {
    const Rect& r = field.spec.rect;
    const float pixels = static_cast<float>(std::max(field.spec.fontPixels, 1));
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(r.x), static_cast<float>(r.y + clientTop_)));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(r.width), static_cast<float>(r.height)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(1.0f, std::max(0.0f, (static_cast<float>(r.height) - pixels) / 2)));
    const ImU32 back = FieldColour(field.spec.backColour);
    for (ImGuiCol part :
         {ImGuiCol_WindowBg, ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive}) {
      ImGui::PushStyleColor(part, back);
    }
    ImGui::PushStyleColor(ImGuiCol_Text, FieldColour(field.spec.textColour));
    const std::string name = "##textfield" + std::to_string(field.id);
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus;
    if (ImGui::Begin(name.c_str(), nullptr, flags)) {
      // The dialog font drawn at the field's height.
      ImGui::SetWindowFontScale(pixels / kFontPixels);
      ImGui::BeginDisabled(disabled);
      if (!disabled && field.id == focused && activeField_ != field.id &&
          !ModelessDialogHasFocus()) {
        ImGui::SetKeyboardFocusHere();
      }
      DialogControl edit;
      edit.kind = DialogControlKind::kEdit;
      edit.limit = field.spec.limit;
      std::string utf8 = SjisToUtf8(field.textSjis);
      const std::size_t capacity = std::max<std::size_t>(
          utf8.size() + 1, edit.limit > 0 ? static_cast<std::size_t>(edit.limit) * 3 + 1 : 1024);
      utf8.resize(capacity, '\0');
      EditFilter filter{&edit, field.textSjis.size()};
      ImGui::SetNextItemWidth(-FLT_MIN);
      if (ImGui::InputText(Label({}, field.id).c_str(), utf8.data(), capacity,
                           ImGuiInputTextFlags_CallbackCharFilter, FilterEditCharacter, &filter)) {
        typed.emplace_back(field.id, Utf8ToSjis(utf8.c_str()));
      }
      if (ImGui::IsItemActive()) {
        activeField_ = field.id;
      } else if (activeField_ == field.id) {
        activeField_ = 0;
      }
      ImGui::EndDisabled();
    }
    ImGui::End();
    ImGui::PopStyleColor(5);
    ImGui::PopStyleVar(6);
  }
  for (const auto& [id, sjis] : typed) SetTextFieldText(id, sjis);
}

void SdlUiLayer::SyncTextInput(bool modal) {
  const int field = FocusedTextField();
  const bool fieldTyping = InputMethodOpen() && field != 0;
  const bool wanted = modal || fieldTyping || ModelessDialogHasFocus() || HostFocused();
  if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (wanted) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }
  if (!fieldTyping) return;
  for (const TextFieldRecord& record : TextFields()) {
    if (record.id != field) continue;
    SDL_Rect place{record.spec.rect.x, record.spec.rect.y + clientTop_, record.spec.rect.width,
                   record.spec.rect.height};
    SDL_SetTextInputRect(&place);
  }
}

void SdlUiLayer::DrawOverlay(std::deque<Event>* events, bool surfaceKept) {
  std::string error;
  const bool fields = !TextFields().empty();
  const bool barAtRest = !BarHasKeyboard() && overlayOwedFrames_ == 0 &&
                         barDrawn_ == MenuBarChanges() && !MainDialogShown();
  if ((HasOverlay() || fields) && !(surfaceKept && barAtRest && !fields) && Start(&error)) {
    barDrawn_ = MenuBarChanges();
    if (overlayOwedFrames_ > 0) --overlayOwedFrames_;
    main_->NewFrame();
    DrawTextFields(false);
    DrawMenuBar(false, events);
    DrawModelessDialogs(false, false);
    ImGui::Render();
    main_->Render();
    RunModelessActions();
  }
  SyncTextInput(false);
  DrawHost();
}

bool SdlUiLayer::OpenHost(const Rect& place, const std::string& titleUtf8, std::string* error) {
  if (host_ != nullptr) return true;
  std::string fontError;
  if (SharedAtlas(&fontError) == nullptr) {
    *error = fontError;
    return false;
  }
  SDL_Window* window = SDL_CreateWindow(titleUtf8.c_str(), place.x, place.y, place.width,
                                        place.height, SDL_WINDOW_RESIZABLE);
  // Without vsync: presenting the host never holds the game's frame back.
  SDL_Renderer* renderer = window != nullptr ? CreateSdlRenderer(window, 0) : nullptr;
  auto host = std::make_unique<ImGuiSurface>(window, renderer, true);
  if (renderer == nullptr) {
    *error = SDL_GetError();
    return false;
  }
  // The main window's context stays the current one between the host's frames.
  ImGuiContext* current = ImGui::GetCurrentContext();
  const bool started = host->Start(error);
  // The host's windows stand over one another: none shows the one under it through its body.
  if (started) ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 1.0f;
  ImGui::SetCurrentContext(current);
  if (!started) return false;
  host_ = std::move(host);
  hostFocused_ = false;
  lastHostTick_ = TimeGetTime();
  return true;
}

void SdlUiLayer::SetHostTitle(const std::string& titleUtf8) {
  if (host_ != nullptr) SDL_SetWindowTitle(host_->window, titleUtf8.c_str());
}

void SdlUiLayer::CloseHost() {
  if (host_ == nullptr) return;
  // The textures of the host's windows die before its renderer.
  for (const auto& dialog : ModelessDialogs()) {
    if (dialog->spec.tool.inHost) modelessStates_.erase(dialog->handle);
  }
  ImGuiContext* current = ImGui::GetCurrentContext();
  // The keyboard goes back to the game's window rather than to nowhere.
  const bool hadKeyboard = SDL_GetKeyboardFocus() == host_->window;
  host_.reset();
  if (hadKeyboard) SDL_SetWindowInputFocus(main_->window);
  ImGui::SetCurrentContext(current == nullptr || main_->context == nullptr ? main_->context
                                                                           : current);
  hostFocused_ = false;
  hostKeys_.clear();
  hostDrops_.clear();
}

Rect SdlUiLayer::HostRect() const {
  if (host_ == nullptr) return {};
  const Point origin = WindowOrigin(host_->window);
  Rect rect{origin.x, origin.y, 0, 0};
  SDL_GetWindowSize(host_->window, &rect.width, &rect.height);
  return rect;
}

bool SdlUiLayer::TakeHostEvent(const SDL_Event& sdl, std::deque<Event>* events) {
  if (host_ == nullptr || EventWindow(sdl) != host_->WindowId()) return false;
  NoteToolHostInput();
  switch (sdl.type) {
    case SDL_WINDOWEVENT:
      if (sdl.window.event == SDL_WINDOWEVENT_CLOSE) {
        Event close;
        close.type = EventType::kToolHostClose;
        events->push_back(close);
      } else if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                 sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        hostFocused_ = sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      }
      break;
    case SDL_MOUSEMOTION:
      hostCursor_ = {sdl.motion.x, sdl.motion.y};
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The key state still follows keys pressed in the host.
      const int vk = VirtualKeyFromSdl(sdl.key.keysym, (SDL_GetModState() & KMOD_NUM) != 0);
      if (vk != 0) {
        NoteInputEvent(KeyEvent(sdl.type == SDL_KEYDOWN, vk, sdl.key.repeat != 0));
        hostKeys_.push_back({vk, sdl.type == SDL_KEYDOWN, sdl.key.repeat != 0});
      }
      break;
    }
    case SDL_DROPFILE:
      if (sdl.drop.file != nullptr) {
        hostDrops_.emplace_back(sdl.drop.file);
        SDL_free(sdl.drop.file);
      }
      return true;
    default:
      break;
  }
  ImGuiContext* current = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(host_->context);
  ImGui_ImplSDL2_ProcessEvent(&sdl);
  ImGui::SetCurrentContext(current);
  return true;
}

bool SdlUiLayer::HostWantsFrame() const {
  return host_ != nullptr && (SDL_GetWindowFlags(host_->window) & SDL_WINDOW_MINIMIZED) == 0 &&
         ToolHostHasNews();
}

void SdlUiLayer::DrawHost() {
  if (!HostWantsFrame()) return;
  ImGuiContext* current = ImGui::GetCurrentContext();
  host_->NewFrame();
  DrawModelessDialogs(true, false);
  ImGui::Render();
  SDL_SetRenderDrawColor(host_->renderer, 64, 64, 64, 255);
  SDL_RenderClear(host_->renderer);
  host_->Render();
  SDL_RenderPresent(host_->renderer);
  RunModelessActions();
  NoteToolHostPresented();
  ImGui::SetCurrentContext(current);
}

namespace {

// Pumps the window's events into Dear ImGui for a loop of a modal dialog or a menu. A close
// request ends the loop and is kept for the program; so does a lost focus for a menu. Events of
// the other window (the host, or the main window for a dialog in the host) go to other.
struct LoopEvents {
  std::uint32_t windowId = 0;
  std::function<void(const SDL_Event&)> other;
  bool quit = false;    // a quit request of the process
  bool closed = false;  // a close request of the loop's own window
  bool focusLost = false;
  bool endSignalled = false;  // the process was asked to end: the loop ends as cancelled
  bool rightPressed = false;
  std::vector<DialogKey> keys;
  std::vector<std::string> drops;

  void Pump() {
    // The signal stays pending for the message loop, which runs the ordered shutdown.
    if (EndSignalPending()) endSignalled = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      const std::uint32_t window = EventWindow(event);
      if (event.type == SDL_QUIT) {
        quit = true;
        continue;
      }
      if (window != 0 && window != windowId) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
            !other) {
          quit = true;
        }
        if (other) other(event);
        continue;
      }
      if (IsAltEnter(event)) continue;
      ImGui_ImplSDL2_ProcessEvent(&event);
      switch (event.type) {
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost = true;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button == SDL_BUTTON_RIGHT) rightPressed = true;
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          const int vk = VirtualKeyFromSdl(event.key.keysym, (SDL_GetModState() & KMOD_NUM) != 0);
          if (vk != 0) keys.push_back({vk, event.type == SDL_KEYDOWN, event.key.repeat != 0});
          break;
        }
        case SDL_DROPFILE:
          if (event.drop.file != nullptr) {
            drops.emplace_back(event.drop.file);
            SDL_free(event.drop.file);
          }
          break;
        default:
          break;
      }
    }
  }

  // The program still hears of a close request of the main window made while the loop ran.
  void PassOnQuit() const {
    if (!quit && !closed) return;
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }
};

}  // namespace

namespace {

// The picture of the drawn dialog's window, as far as its surface shows it.
void ReadDrawnPicture(SDL_Renderer* renderer, DrawnDialog& drawn) {
  const int left = std::max(0, drawn.window.x);
  const int top = std::max(0, drawn.window.y);
  const int right = std::min(drawn.surfaceWidth, drawn.window.x + drawn.window.width);
  const int bottom = std::min(drawn.surfaceHeight, drawn.window.y + drawn.window.height);
  drawn.picture.clear();
  if (right <= left || bottom <= top) return;
  const SDL_Rect area{left, top, right - left, bottom - top};
  drawn.picture.resize(static_cast<std::size_t>(area.w) * area.h);
  if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, drawn.picture.data(),
                           area.w * 4) != 0) {
    drawn.picture.clear();
    return;
  }
  drawn.pictured = {left, top, area.w, area.h};
}

// Runs a modal dialog on a surface until it ends: behind lays out what stays behind it, drawn
// disabled; picture draws what lies under it. A tick follows each frame.
void RunModalLoop(ImGuiSurface& surface, LoopEvents& loop, DialogSpec* dialog,
                  const DialogChange& onChange, const char* windowId,
                  const std::function<void()>& behind, const std::function<void()>& picture,
                  const std::function<void()>& afterFrame) {
  DialogUiState state;
  std::uint32_t lastTick = TimeGetTime();
  for (int frame = 1; !dialog->ended; ++frame) {
    loop.Pump();
    if ((loop.quit || loop.closed) && dialog->closable) EndDialog(*dialog, kIdCancel);
    if (loop.endSignalled && !dialog->ended) EndDialog(*dialog, kIdCancel);
    state.keys = std::move(loop.keys);
    loop.keys.clear();
    state.drops = std::move(loop.drops);
    loop.drops.clear();
    surface.NewFrame();
    behind();
    Actions actions =
        DrawDialogWindow(surface.renderer, *dialog, onChange, state, windowId, false, false);
    ImGui::Render();
    picture();
    surface.Render();
    if (drawnDialogs.pictures) ReadDrawnPicture(surface.renderer, state.drawn);
    SDL_RenderPresent(surface.renderer);
    afterFrame();
    RunActions(actions, *dialog);
    if (state.closeRequested && dialog->closable && !dialog->ended) EndDialog(*dialog, kIdCancel);
    state.closeRequested = false;
    if (!dialog->ended) {
      const std::uint32_t now = TimeGetTime();
      DialogEvent tick = MakeEvent(DialogEventKind::kTick, 0);
      tick.elapsedMs = now - lastTick;
      lastTick = now;
      NotifyDialog(*dialog, onChange, tick);
    }
    if (frameLimit > 0 && frame >= frameLimit && !dialog->ended) EndDialog(*dialog, kIdCancel);
  }
  if (drawnDialogs.keep) drawnDialogs.kept.push_back(std::move(state.drawn));
}

}  // namespace

std::optional<DialogEnd> SdlUiLayer::RunModal(const std::function<void()>& drawPicture,
                                              DialogSpec* dialog, const DialogChange& onChange,
                                              std::string* error) {
  if (dialog->tool.inHost) return RunModalInHost(dialog, onChange, error);
  if (!Start(error)) return std::nullopt;
  LoopEvents loop;
  loop.windowId = main_->WindowId();
  // The host's events wait: no debug window runs while the game's dialog is up.
  loop.other = [](const SDL_Event&) {};
  SyncTextInput(true);
  RunModalLoop(
      *main_, loop, dialog, onChange, "dialog",
      [this] {
        DrawTextFields(true);
        DrawMenuBar(true, nullptr);
        DrawModelessDialogs(false, true);
      },
      drawPicture, [this] { RunModelessActions(); });
  SyncTextInput(false);
  loop.PassOnQuit();
  lastTick_ = TimeGetTime();
  return EndOfResult(dialog->result);
}

// A modal dialog of the debugger: the host's other windows are drawn disabled behind it and no
// game frame runs meanwhile; a close request of the main window waits for the message loop.
std::optional<DialogEnd> SdlUiLayer::RunModalInHost(DialogSpec* dialog,
                                                    const DialogChange& onChange,
                                                    std::string* error) {
  if (host_ == nullptr) {
    *error = "the debug window host is not open";
    return std::nullopt;
  }
  ImGuiContext* current = ImGui::GetCurrentContext();
  // The dialog takes the keyboard, which goes back to the game's window when it ends.
  SDL_Window* keyboard = SDL_GetKeyboardFocus();
  SDL_RaiseWindow(host_->window);
  SDL_SetWindowInputFocus(host_->window);
  SyncTextInput(true);
  LoopEvents loop;
  loop.windowId = host_->WindowId();
  bool mainClosed = false;
  loop.other = [&mainClosed](const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
      mainClosed = true;
    }
  };
  SDL_Renderer* renderer = host_->renderer;
  RunModalLoop(
      *host_, loop, dialog, onChange, "hostdialog", [this] { DrawModelessDialogs(true, true); },
      [renderer] {
        SDL_SetRenderDrawColor(renderer, 64, 64, 64, 255);
        SDL_RenderClear(renderer);
      },
      [this] { RunModelessActions(); });
  if (keyboard != nullptr && keyboard != host_->window) SDL_SetWindowInputFocus(keyboard);
  SyncTextInput(false);
  // The host's own close ends the dialog only; the game's close waits for its message loop.
  if (mainClosed || loop.quit) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }
  ImGui::SetCurrentContext(current);
  lastHostTick_ = TimeGetTime();
  return EndOfResult(dialog->result);
}

std::optional<int> SdlUiLayer::RunPopup(const std::function<void()>& drawPicture, const Menu& menu,
                                        Point position, std::string* error) {
  if (!Start(error)) return std::nullopt;
  LoopEvents loop;
  loop.windowId = main_->WindowId();
  loop.other = [](const SDL_Event&) {};
  int chosen = 0;
  for (int frame = 1;; ++frame) {
    loop.Pump();
    if (loop.quit || loop.closed || loop.focusLost || loop.endSignalled) break;
    main_->NewFrame();
    DrawMenuBar(true, nullptr);
    DrawModelessDialogs(false, true);
    if (frame == 1) {
      ImGui::OpenPopup("##popup");
      ImGui::SetNextWindowPos(
          ImVec2(static_cast<float>(position.x), static_cast<float>(position.y + clientTop_)));
    }
    const bool open = ImGui::BeginPopup("##popup");
    if (open) {
      DrawMenuItems(menu, &chosen, loop.rightPressed);
      ImGui::EndPopup();
    }
    ImGui::Render();
    drawPicture();
    main_->Render();
    SDL_RenderPresent(main_->renderer);
    RunModelessActions();
    if (chosen != 0 || !open) break;
    if (frameLimit > 0 && frame >= frameLimit) break;
  }
  // The key that closed the popup goes up in the game's loop, which the toolkit does not hear:
  // left held, it would be no new press in the next popup, and Escape would not close that one.
  ImGui::GetIO().ClearInputKeys();
  loop.PassOnQuit();
  return chosen;
}

}  // namespace sf::platform
