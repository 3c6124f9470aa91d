#include "content/AdCodesContent.hpp"

#include "content/UiContent.hpp"
#include "content/UiLayout.hpp"
#include "content/Visuals.hpp"
#include "core/scene/Scene.hpp"
#include "core/ui/Widget.hpp"
#include "economy/GoToUrl.hpp"
#include "economy/WebTextFileChecker.hpp"
#include "economy/fixGetAd.hpp"
#include "flow/UImanager.hpp"

namespace content {
namespace {

using core::SceneObject;
using ui::Place;
namespace palette = visuals::palette;

// While the file may bring ads, the play button and its glow sit this much lower, leaving the
// promotional strip above them its room; the file sends them back to their centre position when
// it brings none (or does not come).
constexpr core::Vec3 kGroupWithAds{0.0f, -100.0f, 0.0f};
// The promoted app's icon at the bottom left, the rate-us button at the bottom right.
constexpr Place kPromotion{{0.0f, 0.0f}, {170.0f, 300.0f}, {240.0f, 240.0f}};
constexpr Place kRateUs{{1.0f, 0.0f}, {-170.0f, 300.0f}, {260.0f, 110.0f}};

} // namespace

void buildAdCodes(core::Scene& scene) {
    UImanager& flow = flowui::controller(scene);
    SceneObject* menu = flow.panelmain.get();
    auto& reader = scene.create(GoToUrl::kReaderObject).add<WebTextFileChecker>();
    reader.txtFileLink = WebTextFileChecker::configuredLink;

    SceneObject& group = ui::panel(scene, "maingui", menu);
    for (SceneObject* part : {flow.rewardbg.get(), flow.btnplay.get()})
        if (part) part->setParent(&group, false);
    group.setLocalPosition(kGroupWithAds);
    reader.maingui = &group;

    // Shown once the file says so.
    SceneObject& promotion = ui::box(scene, "Admob", menu, kPromotion, false);
    promotion.add<fixGetAd>();
    const Place whole{ui::kCentre, {}, kPromotion.size};
    core::Button& press = ui::button(scene, "btnpromotion", &promotion, whole, {}, {});
    // The picture goes on at its own size from the button's lower-left corner.
    core::Image& picture =
        ui::image(scene, GoToUrl::kPictureObject, &press.object(), {{0.0f, 0.0f}, {}, kPromotion.size}, palette::white);
    picture.raycastTarget = false; // the button under it takes the press
    auto& link = picture.object().add<GoToUrl>();
    press.onClick([&link] { link.goToGamePage(); });
    reader.showicon = &promotion;
    reader.botnrateus =
        &ui::button(scene, "botnrateus", menu, kRateUs, "RATE US", flowui::call(&UImanager::showprateus), false)
             .object();
}

} // namespace content
