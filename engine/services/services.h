// The services the game talks to, wired in by the app (real ones) or by tests (real or small
// fakes). None is owned here; a missing one is skipped by its callers.
#pragma once

namespace vk {

class PrefStore;
class HttpClient;
class ImageDecoder;
class AdNetwork;
class RemoteConfigClient;
class EventTracker;
class ShareBridge;
class UrlOpener;
class NetworkReachability;
class Clock;
class Platform;
class XmlReader;
class TextShaper;
class Localization;

struct Services {
    PrefStore* prefs = nullptr;  // never null inside a running engine
    HttpClient* http = nullptr;
    ImageDecoder* images = nullptr;
    AdNetwork* ads = nullptr;
    RemoteConfigClient* remote_config = nullptr;
    EventTracker* events = nullptr;
    ShareBridge* share = nullptr;
    UrlOpener* urls = nullptr;
    NetworkReachability* network = nullptr;
    Clock* clock = nullptr;
    Platform* platform = nullptr;
    XmlReader* xml = nullptr;              // the bundled XML files (language tables)
    TextShaper* shaper = nullptr;          // right-to-left text; without one it shows unshaped
    Localization* localization = nullptr;  // never null inside a running engine
};

}  // namespace vk
