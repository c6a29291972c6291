// A page's HTML as the headless web view reads it: title, blocks of text and links, the text of elements by class.
// The reading is forgiving; it must also be total, whatever the markup.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/ui/WebDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mulan;
    const auto html = fuzz::text(data, size);
    const auto document = ui::WebDocument::parse(html);
    const auto& title = document.title();
    fuzz::require(title.empty() || (title.front() != ' ' && title.back() != ' '), "the title keeps its blanks");
    for (const char* name : {"title", "content", "price", "a"}) (void)document.textOfFirstWithClass(name);
    for (const auto& block : document.blocks()) {
        if (block.href) (void)ui::resolveURL("https://m.mulanzuche.example/wap/app/order/index.html?x=1", *block.href);
        if (block.scriptTarget) (void)ui::originOf(*block.scriptTarget);
    }
    return 0;
}
