// ScriptRunner: drives a headless run from a script, as a person at the screen would.
//
//     # comments and blank lines are skipped
//     wait 2.5                          run frames for 2.5 s of virtual time
//     settle                            run frames until the downloads are through; while
//                                       a reply or a table being read is awaited it waits
//                                       in real time and runs no frame, so the virtual time
//                                       it takes does not depend on the server's speed;
//                                       fails when they are not through 10 s of real time
//                                       past the request time limit, or after "settle
//                                       SECONDS"
//     tap Main/Menu/ButtonImagination   press and release on that object's widget, or on the
//                                       tappable graphic of the canvas layer on it or in it
//                                       (a house ad's); an entry of a list that is out of
//                                       sight is first dragged into view, and a tap that
//                                       something else on top would take (a canvas over the
//                                       widgets, say) fails, naming what covers it
//     drag Play/Slider 0.5              drag the slider on that object to a value (fails,
//                                       as a tap does, when something covers its start)
//     scroll UI/Selection/List/View 300 drag a finger up by 300 of the interface's virtual
//                                       units (a list row is about 118) over that object's
//                                       scroll view, so that it shows what is further down;
//                                       a negative distance drags down, back to the start.
//                                       The finger stops before it lets go, so the content
//                                       does not fly on; the run goes on once it rests
//     key space                         press and release a key (see KeyCodeFromName)
//     shot main-menu.png                save the screen as a PNG picture (.png names only)
//     report state.json                 write what a person would see (see ScreenReport)
//
// Steps for long unattended runs (a soak), whose random choices follow the script's seed:
//     seed 42                           restart the script's random choices from 42
//     tap-random                        tap a widget that a finger could tap now, picked at
//     drag-random                       random; drag a slider in sight to a random value;
//     scroll-random                     scroll a list in sight by a random distance. Each logs
//                                       the step it took, or that there was none to take
//     language Russian                  choose the language: a click on the settings screen's
//                                       ButtonLanguageRU (whether the screen is open or not)
//     resize 1280x720                   give the screen a new size in pixels (no notch)
//     fast 600                          run 600 s of virtual time in frames of the longest
//                                       length a frame may have (1/3 s), so hours run in minutes
//     refetch                           fetch both text tables again, as each start does
//     mark hour 1                       log "mark hour 1" with the frame count, the virtual
//                                       time and the glyph atlas's size, for a watcher to
//                                       place its samples by
//
// Object paths start at a root object's name; "Grid/Entry#2" is the third child named Entry.
// File names are relative to the output folder.
// A line that cannot be carried out is an error naming its line number; the run stops there.
// When the app is asked to quit (a signal), the script ends after the line that runs.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {
class FrameDriver;
}
namespace toolkit {
class ScrollView;
class Widget;
}  // namespace toolkit

class ScriptRunner {
public:
    ScriptRunner(engine::FrameDriver& backend, std::filesystem::path outputFolder);

    // Runs every line; false with Error() set at the first line that fails.
    bool Run(const std::string& script);
    // Runs the script in `file`; false, saying why, when it is not a readable file.
    bool RunFile(const std::filesystem::path& file);
    const std::string& Error() const { return error_; }
    // What "settle" waits for; by default, web requests in flight.
    void SetBusyCheck(std::function<bool()> busy) { busy_ = std::move(busy); }

    // Whether `name` is a PNG file's name (shots are PNG pictures, whatever the name says).
    static bool IsPngName(const std::string& name);

private:
    bool RunLine(const std::string& line, int number);
    bool Fail(int number, const std::string& why);
    // One frame, then more while busy_ says so, each only once something came to an end or
    // work waits on the main thread; false when still busy after `realSeconds`.
    bool Settle(std::optional<double> realSeconds);
    // Drags a finger `pixels` up (negative: down) over `view`; false when the finger lands on
    // nothing that drags this view.
    bool DragView(toolkit::ScrollView& view, float pixels);
    // Drags the list that holds `widget` until the widget is whole in its window (or as near
    // as the list goes); false when its middle stays out of sight.
    bool BringIntoView(const toolkit::Widget& widget);
    // The random steps: each picks one of the lines it could run now and runs it; a line
    // that cannot run is logged and skipped, since the screen moves on between the pick and
    // the press.
    void TapRandom(int number);
    void DragRandom(int number);
    void ScrollRandom(int number);
    void RunPicked(int number, const std::string& step, const std::vector<std::string>& lines);
    // A uniform pick from 0 to count - 1, and a number from 0 to 1, from the script's seed
    // alone (the standard distributions differ between libraries).
    std::size_t Pick(std::size_t count) { return static_cast<std::size_t>(random_() % count); }
    double Fraction() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

    engine::FrameDriver& backend_;
    std::filesystem::path output_;
    std::string error_;
    std::function<bool()> busy_;
    std::mt19937_64 random_{1};
};
