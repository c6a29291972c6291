/*
 * Renders a view tree as indented text by a depth-first walk that skips hidden or nearly
 * transparent views together with their subtrees. Each line gives the class, the frame (in the
 * parent or on screen), the tag, the shown box for transformed views and the view's own
 * description. outlineOfScreen joins the outlines of all the application's windows.
 */
#include "platform/ui/Outline.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Transform.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace mulan::ui {

namespace {

void write(const View& view, int depth, OutlineFrames frames, std::string& out) {
    // Alpha below 0.01 counts as invisible. Returning here drops the whole subtree.
    if (view.isHidden() || view.alpha() < 0.01) return;
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += view.className() + " " + toString(frames == OutlineFrames::OnScreen ? user::frameOnScreen(view) : view.frame());
    if (view.tag() != 0) out += " tag=" + std::to_string(view.tag());
    // A turned or scaled view: the box it covers as shown, in its parent's coordinates (frames on screen are
    // those boxes already).
    if (frames != OutlineFrames::OnScreen && !transform(view).isIdentity()) out += " shown=" + toString(visualFrame(view));
    if (auto description = view.outlineDescription(); !description.empty()) out += " " + description;
    out += "\n";
    std::vector<const View*> children;
    for (const auto& sub : view.subviews()) children.push_back(sub.get());
    // Sorted by frame y, then x. For example (0,50), (100,10) and (0,10) come out as (0,10),
    // (100,10), (0,50). The stable sort keeps subview order on exact ties.
    std::stable_sort(children.begin(), children.end(), [](const View* a, const View* b) {
        if (a->frame().y() != b->frame().y()) return a->frame().y() < b->frame().y();
        return a->frame().x() < b->frame().x();
    });
    for (const View* child : children) write(*child, depth + 1, frames, out);
}

}  // namespace

std::string outline(const View& root, OutlineFrames frames) {
    std::string out;
    write(root, 0, frames, out);
    return out;
}

std::string outlineOfScreen(OutlineFrames frames) {
    std::string out;
    // Without an Application the result is empty.
    if (auto* app = Application::find()) {
        for (const auto& window : app->windows()) out += outline(*window, frames);
    }
    return out;
}

}  // namespace mulan::ui
