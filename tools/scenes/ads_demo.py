"""The ads demo: every kind of ad on a timer, and a panel to show each again."""

from .ads import ad_manager, ad_network, ad_outcome
from .objects import call, comp, control, label, obj
from .screen import INK, PANEL, button_at, pin


def ads_demo_scene():
    """Every kind of ad through the AdMob adapter, on a timer: an interstitial at 3 s, a
    rewarded ad at 6 s, the banner at 9 s, the app-open ad at 10 s, the banner hidden at 13 s.
    A panel's buttons show each kind again when pressed."""
    network = ad_network(["SimulatedMediationA=Ready", "SimulatedMediationB=NotReady"], [
        ad_outcome("Interstitials", kind="Interstitial", mediationAdapter="SimulatedMediationA"),
        ad_outcome("Rewarded", kind="Rewarded", mediationAdapter="SimulatedMediationA", rewardType="coins",
                   rewardAmount=25, loadDelay=1.5),
        ad_outcome("Banners", kind="Banner", mediationAdapter="SimulatedMediationB", loadDelay=0.8),
        ad_outcome("AppOpen", kind="AppOpen", loadDelay=2.0)])
    manager = ad_manager(["IronSource", "AdMob", "CorvidAds", "Vungle"], IOSKey="sim-app-key-ios")
    show_interstitial = call("Ads", "AdManager", "ShowInterstitial")
    show_rewarded = call("Panel", "Demo", "ShowRewarded")
    show_banner = call("Panel", "Demo", "ShowBanner")
    show_app_open = call("Ads/AdMob", "AdapterAdMob", "ShowAppOpen")
    hide_banner = call("Ads", "AdManager", "HideBanner")
    timer = lambda name, delay, c: obj(name, components=[comp("Timer", delay=delay, calls=[c])])
    # The panel comes before the status light, which is drawn on it.
    screen = obj("Canvas", components=[comp("SceneLink")], children=[
        label("title", "Ads demo"),
        control("back", [call("Canvas", "SceneLink", "Load", "Menu")], text="Back to menu"),
        obj("panel", children=[
            label("status", "Interstitial ready"),
            control("interstitial", [show_interstitial], text="Interstitial"),
            control("rewarded", [show_rewarded], text="Rewarded"),
            control("banner", [show_banner], text="Banner"),
            control("hideBanner", [hide_banner], text="Hide banner"),
            control("appOpen", [show_app_open], text="App open"),
        ]),
    ])
    return {"objects": [
        network,
        manager,
        screen,
        obj("StatusLight", components=[comp("Image", colour=[0.5, 0.5, 0.5, 1])]),
        obj("Panel", components=[comp("Demo", AdManager="Ads", StatusInterstitial="StatusLight")]),
        obj("Timers", children=[timer("ShowInterstitialAt3", 3, show_interstitial),
                                timer("ShowRewardedAt6", 6, show_rewarded),
                                timer("ShowBannerAt9", 9, show_banner),
                                timer("ShowAppOpenAt10", 10, show_app_open),
                                timer("HideBannerAt13", 13, hide_banner)]),
    ]}


# The panel sits at the left, clear of the banner at the bottom and of an ad's close button at
# the top right; the status light stands on a canvas of its own over the panel's first row.
ADS_DEMO_SCREEN = {
    "Canvas": {"canvas": {}},
    "Canvas/title": {"layout": pin((0.5, 0), (900, 120), (0, 40)), "text": {"size": 80, "colour": INK}},
    # On the right, clear of the panel on a portrait screen too.
    "Canvas/back": button_at((1, 0.5), (300, 90), (-60, 0), back=True),
    "Canvas/panel": {"layout": pin((0, 0.5), (480, 620), (60, 0)), "image": PANEL},
    "Canvas/panel/status": {"layout": pin((0, 0), (340, 60), (100, 20)), "text": {"size": 34, "align": "left"}},
    **{f"Canvas/panel/{name}": button_at((0.5, 0), (420, 90), (0, 100 + 102 * k))
       for k, name in enumerate(["interstitial", "rewarded", "banner", "hideBanner", "appOpen"])},
    "StatusLight": {"canvas": {}, "layout": pin((0, 0.5), (50, 50), (90, -265))},
}
