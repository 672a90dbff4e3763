#include "platform/sdl/sdl_dialog.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <memory>

#include "platform/fonts.h"
#include "platform/text_encoding.h"

namespace sf::platform {
namespace {

int frameLimit = 0;

constexpr float kFontPixels = 18.0f;
// The dialogs' texts are Japanese: the atlas is built from this family.
constexpr char kDialogFamily[] = "IPAGothic";

struct TextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;

// One ImGui context for the run of one dialog, with the font atlas in a texture of the renderer.
class ImGuiSession {
 public:
  ImGuiSession(SDL_Window* window, SDL_Renderer* renderer) : renderer_(renderer) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    const std::string fontFile = FontFamilyFile(kDialogFamily);
    if (fontFile.empty() ||
        io.Fonts->AddFontFromFileTTF(fontFile.c_str(), kFontPixels, nullptr,
                                     io.Fonts->GetGlyphRangesJapanese()) == nullptr) {
      error_ = "the dialog font is not installed";
      return;
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    atlas_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                   width, height));
    if (!atlas_) {
      error_ = SDL_GetError();
      return;
    }
    SDL_UpdateTexture(atlas_.get(), nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(atlas_.get(), SDL_BLENDMODE_BLEND);
    io.Fonts->SetTexID(static_cast<ImTextureID>(atlas_.get()));
    if (!ImGui_ImplSDL2_InitForSDLRenderer(window)) {
      error_ = "the dialog cannot take the window's input";
      return;
    }
    platformStarted_ = true;
  }
  ~ImGuiSession() {
    if (platformStarted_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
  }
  ImGuiSession(const ImGuiSession&) = delete;
  ImGuiSession& operator=(const ImGuiSession&) = delete;

  const std::string& Error() const { return error_; }

  // Draws ImGui's lists through the renderer's triangle call, each command cut to its clip.
  void Render() {
    const ImDrawData* data = ImGui::GetDrawData();
    if (data == nullptr) return;
    SDL_Rect oldClip;
    SDL_RenderGetClipRect(renderer_, &oldClip);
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
        SDL_RenderSetClipRect(renderer_, &clip);
        const ImDrawVert* first = vertices + cmd.VtxOffset;
        SDL_RenderGeometryRaw(renderer_, static_cast<SDL_Texture*>(cmd.GetTexID()),
                              reinterpret_cast<const float*>(&first->pos), sizeof(ImDrawVert),
                              reinterpret_cast<const SDL_Color*>(&first->col), sizeof(ImDrawVert),
                              reinterpret_cast<const float*>(&first->uv), sizeof(ImDrawVert),
                              list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                              list->IdxBuffer.Data + cmd.IdxOffset, static_cast<int>(cmd.ElemCount),
                              sizeof(ImDrawIdx));
      }
    }
    SDL_RenderSetClipRect(renderer_, oldClip.w > 0 ? &oldClip : nullptr);
  }

 private:
  SDL_Renderer* renderer_;
  ImGuiContext* context_ = nullptr;
  Texture atlas_;
  bool platformStarted_ = false;
  std::string error_;
};

Texture ImageTexture(SDL_Renderer* renderer, const DialogControl& control) {
  if (control.imageWidth <= 0 || control.imageHeight <= 0 ||
      control.image.size() < static_cast<std::size_t>(control.imageWidth) * control.imageHeight) {
    return nullptr;
  }
  Texture texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    control.imageWidth, control.imageHeight));
  if (texture) {
    SDL_UpdateTexture(texture.get(), nullptr, control.image.data(), control.imageWidth * 4);
  }
  return texture;
}

// Lays out one control; the id of a changed one goes to *changed, a pressed button's to *pressed.
void DrawControl(SDL_Renderer* renderer, DialogSpec& dialog, DialogControl& control,
                 std::vector<Texture>* images, int* changed, int* pressed) {
  const std::string label = SjisToUtf8(control.textSjis) + "##" + std::to_string(control.id);
  ImGui::BeginDisabled(!control.enabled);
  switch (control.kind) {
    case DialogControlKind::kList: {
      if (ImGui::BeginListBox(label.c_str(), ImVec2(-1.0f, 8 * ImGui::GetTextLineHeight()))) {
        for (int i = 0; i < static_cast<int>(control.itemsSjis.size()); ++i) {
          const bool selected = control.value == i;
          if (ImGui::Selectable(SjisToUtf8(control.itemsSjis[i]).c_str(), selected) && !selected) {
            SetDialogValue(dialog, control.id, i);
            *changed = control.id;
          }
          if (selected && ImGui::IsWindowAppearing()) ImGui::SetScrollHereY();
        }
        ImGui::EndListBox();
      }
      break;
    }
    case DialogControlKind::kRadio:
      if (ImGui::RadioButton(label.c_str(), control.value != 0) && control.value == 0) {
        SetDialogValue(dialog, control.id, 1);
        *changed = control.id;
      }
      break;
    case DialogControlKind::kCheck: {
      bool on = control.value != 0;
      if (ImGui::Checkbox(label.c_str(), &on)) {
        SetDialogValue(dialog, control.id, on ? 1 : 0);
        *changed = control.id;
      }
      break;
    }
    case DialogControlKind::kImage:
      if (Texture texture = ImageTexture(renderer, control)) {
        ImGui::Image(static_cast<ImTextureID>(texture.get()),
                     ImVec2(static_cast<float>(control.imageWidth),
                            static_cast<float>(control.imageHeight)));
        images->push_back(std::move(texture));
      }
      break;
    case DialogControlKind::kButton:
      if (ImGui::Button(label.c_str())) *pressed = control.id;
      ImGui::SameLine();
      break;
  }
  ImGui::EndDisabled();
}

}  // namespace

void LimitDialogFrames(int frames) { frameLimit = frames; }

std::optional<DialogEnd> RunSdlDialog(SDL_Window* window, SDL_Renderer* renderer,
                                      const std::function<void()>& drawBackground,
                                      DialogSpec* dialog, const DialogChange& onChange,
                                      std::string* error) {
  if (window == nullptr || renderer == nullptr) {
    *error = "there is no main window";
    return std::nullopt;
  }
  ImGuiSession session(window, renderer);
  if (!session.Error().empty()) {
    *error = session.Error();
    return std::nullopt;
  }
  const std::string caption = SjisToUtf8(dialog->captionSjis) + "###dialog";
  std::optional<DialogEnd> end;
  bool quit = false;
  for (int frame = 1; !end; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      ImGui_ImplSDL2_ProcessEvent(&event);
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
        quit = true;
        end = DialogEnd::kCancel;
      }
    }
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    bool open = true;
    int changed = 0, pressed = 0;
    std::vector<Texture> images;
    if (ImGui::Begin(caption.c_str(), &open,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoSavedSettings)) {
      for (DialogControl& control : dialog->controls) {
        if (!control.visible) continue;
        if (frame == 1 && control.id == dialog->focusId) ImGui::SetKeyboardFocusHere();
        DrawControl(renderer, *dialog, control, &images, &changed, &pressed);
      }
    }
    ImGui::End();
    ImGui::Render();
    drawBackground();
    session.Render();
    SDL_RenderPresent(renderer);
    if (changed != 0 && onChange) onChange(*dialog, changed);
    if (pressed == 1) end = DialogEnd::kOk;
    if (pressed == 2 || !open) end = DialogEnd::kCancel;
    if (frameLimit > 0 && frame >= frameLimit && !end) end = DialogEnd::kCancel;
  }
  // The program still hears of a close request made while the dialog was up.
  if (quit) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }
  return end;
}

}  // namespace sf::platform
