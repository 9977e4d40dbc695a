// Level files: see data/README.md for the format.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_layers.h"
#include "engine/scene_node.h"
#include "scenes/content/content_parsers.h"
#include "scenes/content/json_fields.h"
#include "scenes/content/track_layout.h"

namespace vk {

namespace {

constexpr float kMaxCoordinate = 20000.0f;  // metres from the level's origin
// Ten full turns either way, since 3600 / 360 = 10. Rotations beyond one turn are accepted as they
// stand and are not wrapped here.
constexpr float kMaxDegrees = 3600.0f;
constexpr float kMaxPieceSize = 5000.0f;  // the lose zone under a long level is the biggest
// Caps each list read through LevelReader::list, so boosters, ai_cars, props and cutscenes share
// this limit with pieces.
constexpr size_t kMaxPieces = 4096;
// Also the limit for an AI car's way_points and for the keys of a cutscene's camera and car.
constexpr size_t kMaxPathPoints = 256;
constexpr size_t kMaxNameLength = 128;
// Upper bound for a key's time. As the times must rise from 0 or later, it also bounds how long a
// list of keys can run.
constexpr float kMaxCutsceneSeconds = 10.0f;

// Solid pieces drawn without a colour in the file get one by what they are.
Color default_colour(const PieceData& piece) {
    // The order of the tests decides the colour. A zone gets the zero colour whatever its shape,
    // and a wedge tagged as a wall gets the wedge colour because shape is tested before tag. The
    // caller must have set trigger, shape and tag first.
    if (piece.trigger) return Color(0.0f);
    if (piece.shape == MeshShape::Wedge) return color_from_rgba8(230, 140, 40);
    if (piece.tag == kWallTag) return color_from_rgba8(170, 60, 50);
    return color_from_rgba8(90, 90, 96);
}

// Builds the path used in problem messages, counted from zero as in the JSON array: the fourth
// piece is "pieces[3]".
std::string indexed(const char* list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// Turns JSON objects into level data through the shared JsonFields. The readers record a problem
// and carry on, so one run can report many mistakes. They return nullopt just for an entry that is
// not an object, which means a returned value may still be incomplete. parse_level therefore has
// to test fields.failed() before it uses what was read.
struct LevelReader {
    JsonFields& fields;

    // Reads the two fields straight from `object`, so a piece keeps them beside its other fields.
    // `need` governs the position alone; the rotation is optional for every caller.
    void pose(const Json& object, const std::string& at, Need need, Pose& out) {
        fields.read(object, at, "position", need, out.position, -kMaxCoordinate, kMaxCoordinate);
        fields.read(object, at, "rotation", Need::Optional, out.rotation, -kMaxDegrees,
                    kMaxDegrees);
    }

    // {"position": [...], "rotation": [...]} under `key`.
    void pose_object(const Json& object, const std::string& at, std::string_view key, Pose& out) {
        // Required for every caller, so a caller with an optional pose must test for the key
        // first, as parse_level does for "start".
        const Json* value = fields.object(object, at, key, Need::Required);
        if (!value) return;
        const std::string here = JsonFields::field_name(at, key);
        fields.only_known(*value, here, {"position", "rotation"});
        pose(*value, here, Need::Required, out);
    }

    // The steps depend on each other: the trigger flag comes from the tag, the default layer from
    // both, and the default colour from trigger, shape and tag. Example: tag "win" with no layer
    // or colour gives a trigger on layers::Trigger with the zero colour, while tag "Ground" gives
    // a solid piece on layers::Ground.
    std::optional<PieceData> piece(const Json& value, const std::string& at) {
        if (!value.is_object()) {
            fields.problem(at, "must be an object");
            return std::nullopt;
        }
        // This list has to grow together with the reads below: a new field must be named here as
        // well as read.
        fields.only_known(
            value, at,
            {"name", "shape", "position", "rotation", "size", "tag", "layer", "trigger", "colour"});
        PieceData piece;
        fields.read(value, at, "name", Need::Required, piece.name, kMaxNameLength);
        std::string shape;
        if (fields.read(value, at, "shape", Need::Required, shape, kMaxNameLength)) {
            // An unknown shape is reported but does not end the read, so mistakes in the piece's
            // later fields show up in the same run.
            if (shape == "box")
                piece.shape = MeshShape::Box;
            else if (shape == "wedge")
                piece.shape = MeshShape::Wedge;
            else
                fields.problem(JsonFields::field_name(at, "shape"),
                               "'" + shape + "' is not a piece shape (box, wedge)");
        }
        pose(value, at, Need::Required, piece.pose);
        fields.read_size(value, at, "size", Need::Required, piece.size, kMaxPieceSize);
        if (fields.read(value, at, "tag", Need::Optional, piece.tag, kMaxNameLength)) {
            // An empty tag is accepted and means the same as "none" in the message.
            if (!piece.tag.empty() && piece.tag != kGroundTag && piece.tag != kWallTag &&
                !is_zone_tag(piece.tag))
                fields.problem(JsonFields::field_name(at, "tag"),
                               "'" + piece.tag +
                                   "' is not a piece tag (Ground, Wall, win, lose, XP, checkPoint, "
                                   "Cutscene, time1, time2, ramp, ramps, or none)");
        }
        // The tag alone decides this. The file's "trigger" field can confirm it but cannot change
        // it.
        piece.trigger = is_zone_tag(piece.tag);
        bool trigger = piece.trigger;
        // Stating the flag is allowed when it agrees with the tag. "win" with false is a problem,
        // and so is "Wall" with true.
        if (fields.read(value, at, "trigger", Need::Optional, trigger) && trigger != piece.trigger)
            fields.problem(JsonFields::field_name(at, "trigger"),
                           piece.trigger ? "a '" + piece.tag + "' zone is always a trigger"
                                         : "only zones (pieces with a zone tag) are triggers");
        // Trigger is tested before the Ground tag, so a zone lands on the trigger layer. Walls and
        // untagged pieces share the default layer.
        piece.layer = piece.trigger             ? layers::Trigger
                      : piece.tag == kGroundTag ? layers::Ground
                                                : layers::Default;
        // Unlike the trigger flag, a layer given in the file replaces the derived one, for zones
        // too.
        fields.read(value, at, "layer", Need::Optional, piece.layer, 0, 31);
        // Must come after trigger, shape and tag are settled, and before the read below, which
        // replaces it if the file names a colour.
        piece.colour = default_colour(piece);
        fields.read_colour(value, at, "colour", Need::Optional, piece.colour);
        return piece;
    }

    std::optional<BoosterData> booster(const Json& value, const std::string& at) {
        if (!value.is_object()) {
            fields.problem(at, "must be an object");
            return std::nullopt;
        }
        fields.only_known(value, at,
                          {"name", "position", "rotation", "size", "path", "end", "leg_seconds"});
        BoosterData booster;
        fields.read(value, at, "name", Need::Required, booster.name, kMaxNameLength);
        pose(value, at, Need::Required, booster.pose);
        fields.read_size(value, at, "size", Need::Required, booster.size, kMaxPieceSize);
        // A path entry that is not an object is reported and left out. The shortened path does not
        // reach the game, because the recorded problem makes parse_level return nothing.
        if (const Json* path = fields.array(value, at, "path", Need::Required, kMaxPathPoints)) {
            if (path->empty()) fields.problem(at + ".path", "needs at least one point");
            for (size_t i = 0; i < path->size(); ++i) {
                // Uses the index in the file, which can differ from the index in booster.path once
                // an entry has been skipped.
                const std::string point_at = at + ".path[" + std::to_string(i) + "]";
                if (!(*path)[i].is_object()) {
                    fields.problem(point_at, "must be an object");
                    continue;
                }
                fields.only_known((*path)[i], point_at, {"position", "rotation"});
                Pose point;
                pose((*path)[i], point_at, Need::Required, point);
                booster.path.push_back(point);
            }
        }
        pose_object(value, at, "end", booster.end);
        // The lower bound keeps the time of a leg above zero.
        fields.read(value, at, "leg_seconds", Need::Optional, booster.leg_seconds, 0.05f, 10.0f);
        return booster;
    }

    std::optional<AiCarData> ai_car(const Json& value, const std::string& at) {
        if (!value.is_object()) {
            fields.problem(at, "must be an object");
            return std::nullopt;
        }
        fields.only_known(value, at, {"car", "start", "way_points", "drive", "speed"});
        AiCarData car;
        fields.read(value, at, "car", Need::Required, car.car, 1, 1000000);
        std::string drive;
        if (fields.read(value, at, "drive", Need::Optional, drive, kMaxNameLength)) {
            // "race" passes the check without an assignment, so it means whatever drive AiCarData
            // starts with. Changing that default would change every car whose file says "race" or
            // leaves the field out.
            if (drive == "shuttle")
                car.drive = AiDrive::Shuttle;
            else if (drive != "race")
                fields.problem(JsonFields::field_name(at, "drive"),
                               "'" + drive + "' is not a way to drive (race, shuttle)");
        }
        fields.read(value, at, "speed", Need::Optional, car.speed, 0.5f, 60.0f);
        pose_object(value, at, "start", car.start);
        if (const Json* points =
                fields.array(value, at, "way_points", Need::Required, kMaxPathPoints)) {
            for (size_t i = 0; i < points->size(); ++i) {
                glm::vec3 point;
                // Way points are bare [x, y, z] arrays without a rotation, unlike the pose objects
                // in a booster's path.
                if (fields.read_vec3((*points)[i], at + ".way_points[" + std::to_string(i) + "]",
                                     point, -kMaxCoordinate, kMaxCoordinate))
                    car.way_points.push_back(point);
            }
        }
        return car;
    }

    std::optional<PropData> prop(const Json& value, const std::string& at) {
        if (!value.is_object()) {
            fields.problem(at, "must be an object");
            return std::nullopt;
        }
        fields.only_known(
            value, at,
            {"name", "shape", "position", "rotation", "size", "colour", "mass", "model"});
        PropData prop;
        fields.read(value, at, "model", Need::Optional, prop.model_name, kMaxNameLength);
        fields.read(value, at, "name", Need::Required, prop.name, kMaxNameLength);
        std::string shape;
        if (fields.read(value, at, "shape", Need::Required, shape, kMaxNameLength)) {
            // Props take a different set of shapes from pieces: sphere and cylinder are allowed
            // here, wedge is not.
            if (shape == "box")
                prop.shape = MeshShape::Box;
            else if (shape == "sphere")
                prop.shape = MeshShape::Sphere;
            else if (shape == "cylinder")
                prop.shape = MeshShape::Cylinder;
            else
                fields.problem(JsonFields::field_name(at, "shape"),
                               "'" + shape + "' is not a prop shape (box, sphere, cylinder)");
        }
        pose(value, at, Need::Required, prop.pose);
        // Props have their own limit of 100 m, far below the 5000 m allowed for pieces.
        fields.read_size(value, at, "size", Need::Required, prop.size, 100.0f);
        fields.read_colour(value, at, "colour", Need::Optional, prop.colour);
        fields.read(value, at, "mass", Need::Optional, prop.mass, 0.0f, 100000.0f);
        return prop;
    }

    // [{"time": s, "position": [...], "rotation": [...]}, ...], times rising.
    void keys(const Json& object, const std::string& at, std::string_view key,
              std::vector<TimedPose>& out) {
        const Json* list = fields.array(object, at, key, Need::Required, kMaxPathPoints);
        if (!list) return;
        const std::string here = JsonFields::field_name(at, key);
        // Counts the entries in the file, not those kept in `out`. A single key would leave no
        // stretch of time to move across.
        if (list->size() < 2) fields.problem(here, "needs at least two keys");
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string key_at = here + "[" + std::to_string(i) + "]";
            if (!(*list)[i].is_object()) {
                fields.problem(key_at, "must be an object");
                continue;
            }
            fields.only_known((*list)[i], key_at, {"time", "position", "rotation"});
            TimedPose timed;
            // Without a usable time the key is dropped, as the order check below and the one for
            // the next key both compare times.
            if (!fields.read((*list)[i], key_at, "time", Need::Required, timed.time, 0.0f,
                             kMaxCutsceneSeconds))
                continue;
            pose((*list)[i], key_at, Need::Required, timed.pose);
            // Times must rise strictly, so 0, 1.5, 1.5 is reported at the third key. The late key
            // is still stored and becomes the one to compare with: for 0, 2, 1, 1.5 the key at 1
            // is reported, and 1.5 passes because it follows 1.
            if (!out.empty() && timed.time <= out.back().time)
                fields.problem(JsonFields::field_name(key_at, "time"),
                               "must be later than the key before it");
            out.push_back(timed);
        }
    }

    std::optional<CutsceneData> cutscene(const Json& value, const std::string& at) {
        if (!value.is_object()) {
            fields.problem(at, "must be an object");
            return std::nullopt;
        }
        fields.only_known(value, at,
                          {"name", "position", "rotation", "size", "camera", "car", "resume"});
        CutsceneData cutscene;
        fields.read(value, at, "name", Need::Required, cutscene.name, kMaxNameLength);
        pose(value, at, Need::Required, cutscene.pose);
        fields.read_size(value, at, "size", Need::Required, cutscene.size, kMaxPieceSize);
        // Camera and car have separate lists, each with its own times. Nothing here asks them to
        // have the same number of keys or to end together.
        keys(value, at, "camera", cutscene.camera);
        keys(value, at, "car", cutscene.car);
        // Read here for its form and range; check_essentials later tests that the position is over
        // road.
        pose_object(value, at, "resume", cutscene.resume);
        return cutscene;
    }

    // Reads one top-level array, handing each entry and its path to `read_one`. Entries that give
    // nullopt are left out, which shifts the later ones down in `out`. Each such entry also
    // records a problem, so in a level that passes the first failed() test the indexes still match
    // the file.
    template <typename T, typename ReadOne>
    void list(const Json& level, const char* key, Need need, std::vector<T>& out,
              ReadOne read_one) {
        const Json* items = fields.array(level, "", key, need, kMaxPieces);
        if (!items) return;
        for (size_t i = 0; i < items->size(); ++i)
            if (auto item = read_one((*items)[i], indexed(key, i))) out.push_back(std::move(*item));
    }
};

// Whether `point` is above the top of a Ground piece or the track's road (within `height` metres
// of it).
bool over_ground(const LevelData& level, glm::vec3 point, float height) {
    // Road laid by a track is held as strips, not as pieces, so it has to be asked about
    // separately.
    if (over_road_strip(level, point, height)) return true;
    for (const PieceData& piece : level.pieces) {
        if (piece.tag != kGroundTag || piece.trigger) continue;
        const glm::quat turn = quat_from_euler(piece.pose.rotation);
        // Moves the point into the piece's own axes by subtracting the centre and undoing the
        // turn. A rotated piece can then be tested as a plain box around the origin.
        const glm::vec3 local = glm::inverse(turn) * (point - piece.pose.position);
        const glm::vec3 half = piece.size * 0.5f;
        // Example: a 20 x 1 x 40 piece has half sizes 10, 0.5 and 20. With height 5, a point at
        // local (3, 4, -12) counts because 4 lies between -0.5 and 5.5, but one at local y 6 does
        // not. Height is measured along the piece's own y axis, and a wedge is tested as its full
        // box.
        if (std::abs(local.x) <= half.x && std::abs(local.z) <= half.z && local.y >= -half.y &&
            local.y <= half.y + height)
            return true;
    }
    return false;
}

// What makes a level playable at all: road under the start and the finish, and a lose zone so
// that a fall ends.
void check_essentials(JsonFields& fields, const LevelData& level) {
    // Track strips count as ground on their own, so a level built from a track needs no piece
    // tagged Ground. This relies on lay_track having run first.
    bool ground = !level.roads.empty(), lose = false;
    for (const PieceData& piece : level.pieces) {
        ground = ground || piece.tag == kGroundTag;
        lose = lose || piece.tag == "lose";
    }
    if (!ground)
        fields.problem("pieces",
                       "the level has no piece tagged \"Ground\" and no track to drive on");
    if (!lose)
        fields.problem("pieces",
                       "the level has no \"lose\" zone: a car that falls would fall for ever");
    // Guarded by `ground` here and below: with no road at all each position would fail too, and
    // the one problem above already says why.
    if (ground && !over_ground(level, level.start.position, 5.0f))
        fields.problem("start.position", "is not over a \"Ground\" piece (within 5 m above it)");
    if (ground && !over_ground(level, level.finish.position, 5.0f))
        fields.problem("finish.position", "is not over a \"Ground\" piece (within 5 m above it)");
    // Tests the checkpoint's centre, so a tall zone whose centre is more than 5 m above the road
    // is reported even if its lower part reaches it.
    for (const PieceData& piece : level.pieces)
        if (ground && piece.tag == "checkPoint" && !over_ground(level, piece.pose.position, 5.0f))
            fields.problem(
                "pieces", "checkpoint '" + piece.name + "' is not over road (within 5 m above it)");
    // The index can be used in the path because no cutscene was dropped if the parse got this far.
    for (size_t i = 0; i < level.cutscenes.size(); ++i)
        if (ground && !over_ground(level, level.cutscenes[i].resume.position, 5.0f))
            fields.problem(indexed("cutscenes", i) + ".resume.position",
                           "is not over a \"Ground\" piece (within 5 m above it)");
}

}  // namespace

// Works in three stages: read the fields, lay the track, then check the level as a whole. Problems
// found within a stage are gathered, and the parse stops between stages if there are any, since
// each stage relies on the data of the one before. A level is returned when no stage has failed.
std::optional<LevelData> parse_level(std::string_view json_text, const std::string& file,
                                     std::vector<ContentProblem>& problems) {
    JsonFields fields(file, problems);
    const std::optional<Json> root = fields.parse_object(json_text);
    if (!root) return std::nullopt;
    const Json& json = *root;
    fields.only_known(json, "",
                      {"mode", "number", "name", "env", "par", "start", "finish", "pieces",
                       "boosters", "ai_cars", "props", "cutscenes", "track"});
    LevelData level;
    level.file = file;
    LevelReader reader{fields};
    fields.read(json, "", "mode", Need::Required, level.mode, 1, kLevelModes);
    fields.read(json, "", "number", Need::Required, level.number, 1, kLevelsPerMode);
    fields.read(json, "", "name", Need::Required, level.name, kMaxNameLength);
    fields.read(json, "", "env", Need::Required, level.env_num, 0, 99);
    // The whole object may be left out, but once it is there both times are required.
    if (const Json* par = fields.object(json, "", "par", Need::Optional)) {
        fields.only_known(*par, "par", {"three_stars", "two_stars"});
        constexpr float kLongestPar = 3600.0f;
        fields.read(*par, "par", "three_stars", Need::Required, level.par_three_stars, 1.0f,
                    kLongestPar);
        fields.read(*par, "par", "two_stars", Need::Required, level.par_two_stars, 1.0f,
                    kLongestPar);
        // Equal times are accepted: 60 and 60 pass, while 61 for three stars against 60 for two is
        // reported.
        if (level.par_three_stars > level.par_two_stars)
            fields.problem("par.three_stars", "must not be longer than par.two_stars");
    }
    // A track lays the road, the finish and (unless given) the start; pieces are then extras.
    TrackData track;
    // Says that the key is present, even if its content is bad. Using it rather than track_read
    // below keeps a broken track from also raising complaints about a missing start, finish or
    // pieces.
    const bool has_track = json.contains("track");
    const bool track_read = has_track && read_track(json, fields, track);
    // Without a track the start is required. With one it is read if given, and otherwise left for
    // lay_track to set.
    if (!has_track || json.contains("start")) reader.pose_object(json, "", "start", level.start);
    if (!has_track)
        reader.pose_object(json, "", "finish", level.finish);
    else if (json.contains("finish"))
        fields.problem("finish", "a level with a track finishes at its \"finish\" segment");
    reader.list(json, "pieces", has_track ? Need::Optional : Need::Required, level.pieces,
                [&](const Json& v, const std::string& at) { return reader.piece(v, at); });
    reader.list(json, "boosters", Need::Optional, level.boosters,
                [&](const Json& v, const std::string& at) { return reader.booster(v, at); });
    reader.list(json, "ai_cars", Need::Optional, level.ai_cars,
                [&](const Json& v, const std::string& at) { return reader.ai_car(v, at); });
    reader.list(json, "props", Need::Optional, level.props,
                [&](const Json& v, const std::string& at) { return reader.prop(v, at); });
    reader.list(json, "cutscenes", Need::Optional, level.cutscenes,
                [&](const Json& v, const std::string& at) { return reader.cutscene(v, at); });
    // Keeps lay_track from working on values that failed their checks.
    if (fields.failed()) return std::nullopt;
    // Gets `fields` as well so that it can report problems of its own, which is why failed() is
    // tested again after it.
    if (track_read) lay_track(track, !json.contains("start"), level, fields);
    if (fields.failed()) return std::nullopt;
    // Has to follow lay_track, because it looks at the roads and at the final start and finish.
    check_essentials(fields, level);
    if (fields.failed()) return std::nullopt;
    return level;
}

}  // namespace vk
