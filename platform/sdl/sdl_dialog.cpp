// The setup dialog on Linux: Dear ImGui over SDL2 and OpenGL 2, laid out from the dialog template.
// Template positions are in dialog units; the template's font at 96 DPI makes one horizontal unit
// 1.5 px and one vertical unit 1.625 px, so the 138 x 70 unit client area is 207 x 114 px. Below
// the template's controls, which keep their places, one more: the "Gentle" check box, for which
// the client area grows by 12 units (20 px) to 134 px.
#include "platform/gl.h"
#include "platform/platform.h"
#include "sdl_internal.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>

namespace vesk::platform {
namespace {

constexpr float kPxPerUnitX = 1.5f;
constexpr float kPxPerUnitY = 1.625f;

struct UnitRect {
    int x, y, width, height;  // dialog units
};

// The template's controls.
constexpr int kClientWidthUnits = 138, kClientHeightUnits = 82;
constexpr UnitRect kResolutionGroup{6, 7, 65, 51};
constexpr UnitRect kFullscreenBox{74, 12, 48, 10};
constexpr UnitRect kRadio1024x768{13, 19, 47, 10};
constexpr UnitRect kRadio1280x1024{12, 32, 51, 10};
constexpr UnitRect kRadio1080p{12, 45, 36, 10};
constexpr UnitRect kRunButton{73, 25, 52, 15};
constexpr UnitRect kQuitButton{73, 43, 51, 15};
// Ours, not the template's: under the "Resolution" box, in line with its buttons.
constexpr UnitRect kGentleBox{12, 65, 48, 10};

ImVec2 toPixels(int x, int y) { return ImVec2(x * kPxPerUnitX, y * kPxPerUnitY); }
ImVec2 origin(const UnitRect& r) { return toPixels(r.x, r.y); }
ImVec2 extent(const UnitRect& r) { return toPixels(r.width, r.height); }

// A radio button or check box placed at its template rectangle, its box centred vertically.
void placeAt(const UnitRect& r) {
    ImVec2 pos = origin(r);
    pos.y += (extent(r).y - ImGui::GetFrameHeight()) * 0.5f;
    ImGui::SetCursorPos(pos);
}

void drawGroupBox(const UnitRect& r, const char* label) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    ImVec2 windowPos = ImGui::GetWindowPos();
    ImVec2 topLeft = origin(r), size = extent(r);
    float textHeight = ImGui::GetTextLineHeight();
    ImVec2 a(windowPos.x + topLeft.x, windowPos.y + topLeft.y + textHeight * 0.5f);
    ImVec2 b(windowPos.x + topLeft.x + size.x, windowPos.y + topLeft.y + size.y);
    draw->AddRect(a, b, ImGui::GetColorU32(ImGuiCol_Border));
    ImGui::SetCursorPos(ImVec2(topLeft.x + 6, topLeft.y));
    ImVec2 labelSize = ImGui::CalcTextSize(label);
    ImVec2 labelPos(windowPos.x + topLeft.x + 6, windowPos.y + topLeft.y);
    draw->AddRectFilled(ImVec2(labelPos.x - 2, labelPos.y), ImVec2(labelPos.x + labelSize.x + 2, labelPos.y + labelSize.y),
                        ImGui::GetColorU32(ImGuiCol_WindowBg));
    ImGui::TextUnformatted(label);
}

enum class DialogEvent { None, Run, Quit };

// One frame of the dialog; `resolution` is the checked radio button (0, 1, 2).
DialogEvent drawDialog(int* resolution, bool* fullscreen, bool* gentle) {
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("setup", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    DialogEvent event = DialogEvent::None;

    drawGroupBox(kResolutionGroup, "Resolution");
    placeAt(kRadio1024x768);
    ImGui::RadioButton("1024x768", resolution, 0);
    placeAt(kRadio1280x1024);
    ImGui::RadioButton("1280x1024", resolution, 1);
    placeAt(kRadio1080p);
    ImGui::RadioButton("1080p", resolution, 2);

    placeAt(kFullscreenBox);
    ImGui::Checkbox("Fullscreen", fullscreen);
    placeAt(kGentleBox);
    ImGui::Checkbox("Gentle", gentle);

    ImGui::SetCursorPos(origin(kRunButton));
    if (ImGui::Button("Run", extent(kRunButton))) event = DialogEvent::Run;
    ImGui::SetCursorPos(origin(kQuitButton));
    if (ImGui::Button("Quit", extent(kQuitButton))) event = DialogEvent::Quit;

    ImGui::End();
    return event;
}

}  // namespace

SetupOutcome runSetupDialog(SetupControls* controls) {
    if (!ensureVideo()) return SetupOutcome::NotShown;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    int width = static_cast<int>(kClientWidthUnits * kPxPerUnitX + 0.5f);
    int height = static_cast<int>(kClientHeightUnits * kPxPerUnitY + 0.5f);
    SDL_Window* window = SDL_CreateWindow(" Vesk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_UTILITY);
    if (!window) return SetupOutcome::NotShown;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        return SetupOutcome::NotShown;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0;
    style.WindowBorderSize = 0;
    // Boxes and circles the height of a 10-unit control row (16 px), bordered like the classic look.
    style.FramePadding = ImVec2(3, 1);
    style.ItemInnerSpacing = ImVec2(3, 2);
    style.FrameBorderSize = 1;
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL2_Init();

    // The template's initial state: "1024x768" checked, "Fullscreen" unchecked; "Gentle" unchecked.
    int resolution = 0;
    bool fullscreen = false, gentle = false;
    SetupOutcome outcome = SetupOutcome::Quit;
    bool open = true;
    bool firstFrame = true;
    while (open) {
        SDL_Event event;
        // The first frame is drawn before any input is read, so a click that comes at once already
        // finds the controls. After that: wait for input instead of spinning; the short timeout
        // keeps hover feedback alive.
        if (!firstFrame && SDL_WaitEventTimeout(&event, 100)) {
            do {
                // Enter and Escape are not fed to the dialog: they must do nothing.
                bool enterOrEscape = (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
                                     (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER ||
                                      event.key.keysym.sym == SDLK_ESCAPE);
                if (!enterOrEscape) ImGui_ImplSDL2_ProcessEvent(&event);
                bool closeRequest = event.type == SDL_QUIT ||
                                    (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
                if (closeRequest) open = false;  // a close request acts as Quit
            } while (open && SDL_PollEvent(&event));
        }
        firstFrame = false;
        if (!open) break;

        ImGui_ImplOpenGL2_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        DialogEvent clicked = drawDialog(&resolution, &fullscreen, &gentle);
        ImGui::Render();
        glViewport(0, 0, static_cast<int>(io.DisplaySize.x), static_cast<int>(io.DisplaySize.y));
        glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
        SDL_GL_SwapWindow(window);

        if (clicked == DialogEvent::Run) {
            controls->res1024x768 = resolution == 0;
            controls->res1280x1024 = resolution == 1;
            controls->res1080p = resolution == 2;
            controls->fullscreen = fullscreen;
            controls->gentle = gentle;
            outcome = SetupOutcome::Run;
            open = false;
        } else if (clicked == DialogEvent::Quit) {
            outcome = SetupOutcome::Quit;
            open = false;
        }
    }

    ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    // Leftover events of the dialog (its close, its key-ups) must not reach the show's window.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return outcome;
}

}  // namespace vesk::platform
