#pragma once
// Pointer dispatch (press, release, click, pointer-leave), dragging, hardware keys, keyboard
// focus and typing. Backends queue raw input; the runtime hands it here in step 1 of the loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Bytes.h"
#include "platform/core/DisplayObject.h"
#include "platform/core/Owner.h"

namespace tv {

using KeyListenerId = unsigned long;
using FileListenerId = unsigned long;
using ZoomListenerId = unsigned long;

class Stage;
class TextBox;

enum class Key { Back, Home, Menu, Search, Other };
const char* keyName(Key key);
std::optional<Key> keyFromName(const std::string& name);

// Where key presses are delivered: to the stage and to the application. A press reaches the
// stage's listeners first, then the application's.
enum class KeyLevel { Stage, Application };

// A file that reached the app: dropped on the desktop's window, or picked in the browser's
// chooser (PictureImport::choose).
struct ZoomInput {
    Point stagePoint;
    double factor = 1;
};

struct FileInput {
    std::string name;  // the file's own name, without its folder; may be empty
    Bytes bytes;
};

class Input {
  public:
    explicit Input(Stage& stage) : stage_(stage) {}

    void pointerDown(Point stagePoint);
    void pointerMove(Point stagePoint);
    void pointerUp(Point stagePoint);
    Point pointer() const { return pointer_; }

    // The object follows the pointer, keeping the offset at which it was grabbed; its position
    // stays inside `confine` (parent coordinates).
    void startDrag(DisplayObject& object, Rect confine);
    void stopDrag();
    DisplayObject* dragging() const { return drag_.object.lock().get(); }

    using KeyHandler = std::function<void(Key)>;
    KeyListenerId listenKeys(KeyLevel level, KeyHandler handler);
    void unlistenKeys(KeyListenerId id);
    void keyDown(Key key);

    // The newest listener whose owner lives takes each file; with none, a file is dropped.
    using FileHandler = std::function<void(const FileInput&)>;
    FileListenerId listenFiles(Owner owner, FileHandler handler);
    void unlistenFiles(FileListenerId id);
    void fileArrived(const FileInput& file);

    // A zoom asked for at a stage point: a pinch of two fingers or a mouse wheel's notches,
    // `factor` above 1 to make bigger. The newest listener whose owner lives takes it.
    using ZoomHandler = std::function<void(const ZoomInput&)>;
    ZoomListenerId listenZoom(Owner owner, ZoomHandler handler);
    void unlistenZoom(ZoomListenerId id);
    void zoomed(const ZoomInput& zoom);

    void focus(TextBox* box);
    TextBox* focused() const;
    void typeText(const std::string& utf8);
    void backspace();
    // The SDL backend shows the on-screen keyboard (text input) while a box has focus.
    std::function<void(bool)> onTextInputWanted;

  private:
    void updateHover();
    Stage& stage_;
    Point pointer_;
    std::weak_ptr<DisplayObject> pressed_;
    std::weak_ptr<DisplayObject> hovered_;
    struct Drag {
        std::weak_ptr<DisplayObject> object;
        Point offset;
        Rect confine;
    } drag_;
    struct KeyListener {
        KeyListenerId id;
        KeyLevel level;
        KeyHandler fn;
    };
    std::vector<KeyListener> keyListeners_;
    KeyListenerId nextKeyId_ = 1;
    // Listeners of which the newest live one takes each event (files, zooms).
    template <class Event>
    struct Newest {
        struct Listener {
            FileListenerId id;
            Owner owner;
            std::function<void(const Event&)> fn;
        };
        std::vector<Listener> listeners;
        FileListenerId listen(FileListenerId id, Owner owner, std::function<void(const Event&)> fn);
        void unlisten(FileListenerId id);
        void deliver(const Event& event);
    };
    Newest<FileInput> files_;
    Newest<ZoomInput> zooms_;
    FileListenerId nextFileId_ = 1;
    std::weak_ptr<DisplayObject> focus_;
};

}  // namespace tv
