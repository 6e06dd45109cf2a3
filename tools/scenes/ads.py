"""The simulated ad network and the ad manager, for the Menu and the ads demo."""

from .objects import comp, obj


def ad_outcome(name, **fields):
    return obj(name, components=[comp("SimulatedAdOutcome", **fields)])


def ad_network(adapters, outcomes):
    """The simulated ad network with its mediation adapters and an outcome object per kind."""
    return obj("AdNetwork", components=[comp("SimulatedAdNetwork", initDelay=0.5, loadDelay=1.0, showDelay=0.2,
                                             viewSeconds=1.5, adapters=adapters,
                                             outcomes=[f"AdNetwork/{o['name']}" for o in outcomes])],
               children=outcomes)


def ad_manager(order, **admob_keys):
    """The ad manager with its four adapters, polled in `order`; only AdMob has placements."""
    waterfall = ["AdMob", "IronSource", "CorvidAds", "Vungle"]
    admob = comp("AdapterAdMob", AndroidKey="sim-app-key-android",
                 AndroidPlacements={"Interstitial": "sim-interstitial-1", "Rewarded": "sim-rewarded-1",
                                    "Banner": "sim-banner-1"},
                 **admob_keys, BannerPosition="Bottom", AndroidAppOpen={"Load": True, "PlacementId": "sim-app-open-1"})
    return obj("Ads", components=[comp("AdManager", Adapters=[f"Ads/{a}" for a in order], AutoInitialize=True,
                                       WaterfallInterstitial=waterfall, WaterfallRewarded=waterfall,
                                       WaterfallBanner=waterfall)],
               children=[obj("AdMob", components=[admob]),
                         obj("IronSource", components=[comp("AdapterIronSource", AndroidKey="sim-key-is")]),
                         obj("CorvidAds", components=[comp("AdapterCorvidAds", AndroidKey="sim-key-ca")]),
                         obj("Vungle", components=[comp("AdapterVungle", AndroidKey="sim-key-vu")])])


def ads_objects():
    network = ad_network(["SimulatedMediationA=Ready"], [
        ad_outcome("Interstitials", kind="Interstitial", mediationAdapter="SimulatedMediationA"),
        ad_outcome("Rewarded", kind="Rewarded", rewardType="coins", rewardAmount=10),
        ad_outcome("Banners", kind="Banner"),
        ad_outcome("AppOpen", kind="AppOpen")])
    manager = ad_manager(["AdMob", "IronSource", "CorvidAds", "Vungle"])
    return [network, manager]
