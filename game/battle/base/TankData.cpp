/*
 * Builds a player's battle data from hangar parameters and converts it to a byte record and back.
 * The record is a run of big-endian fields, with strings led by their length, followed by
 * decoration and crew blocks that have serializers of their own. RecordWriter and RecordReader
 * define how one field looks, while Serialize and Deserialize list the fields; both lists must
 * stay in the same order, as nothing in the bytes names a field. The init values are not sent but
 * copied from the current ones on both paths.
 */
#include "game/battle/base/TankData.h"

#include <bit>
#include <limits>

#include "game/core/bus/ByteStream.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameDataOptions.h"

namespace {

using Parameter = VehicleInfo::VehicleParameter;

// Writes into a buffer sized beforehand, as the record's fixed part and strings are known up front.
class RecordWriter {
public:
    explicit RecordWriter(std::vector<std::uint8_t>& buffer) : writer_(buffer) {}

    void Int(std::int32_t value) { writer_.WriteInt32BE(value); }
    void Float(float value) { writer_.WriteFloatBE(value); }
    // A flag takes a full four bytes, and the reader accepts only 1 as true, so a 2 would read as
    // false.
    void Bool(bool value) { Int(value ? 1 : 0); }
    void String(const std::string& value) {
        // The length counts bytes and not characters, so a two-byte UTF-8 letter such as é adds 2.
        Int(static_cast<std::int32_t>(value.size()));
        writer_.WriteUtf8(value);
    }

private:
    core::ByteWriter writer_;
};

// Reads in order and remembers the first failure, so the record is read field after field and judged once.
class RecordReader {
public:
    // Both members look at the caller's bytes without copying them, so those must outlive the
    // reader.
    explicit RecordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes), reader_(bytes) {}

    bool Ok() const { return ok_; }
    // Hands over the reader where the last field ended, so that the decoration and crew blocks
    // continue from there.
    core::ByteReader& Reader() { return reader_; }

    std::int32_t Int() {
        std::optional<std::int32_t> value = reader_.ReadInt32BE();
        // Once false, the flag stays false. Failed reads yield 0, and the caller has to ask Ok
        // before using any of the values.
        ok_ = ok_ && value.has_value();
        return value.value_or(0);
    }
    // Takes the four bytes as an integer and reinterprets the bits without converting the number:
    // 0x40000000 becomes 2.0.
    float Float() { return std::bit_cast<float>(Int()); }
    bool Bool() { return Int() == 1; }
    std::string String() {
        // The length is read through a second reader so that reader_ stays in front of it, because
        // the helper below starts at the length itself.
        core::ByteReader peek(bytes_, reader_.Position());
        const std::optional<std::int32_t> count = peek.ReadInt32BE();
        // The helper works with an int index, so the position plus the four bytes of the length
        // has to fit into an int. After an earlier failure the string is not read at all.
        if (!ok_ || !count || *count < 0 || reader_.Position() > std::numeric_limits<int>::max() - 4u) {
            ok_ = false;
            return {};
        }
        int index = static_cast<int>(reader_.Position());
        std::optional<std::string> text = CollectionExtensions::StringFromPhotonBytes(bytes_, index);
        // The helper moves index past the string, and a new reader is set up there to carry on
        // with the next field.
        reader_ = core::ByteReader(bytes_, static_cast<std::size_t>(index));
        return text.value_or(std::string());
    }

private:
    std::span<const std::uint8_t> bytes_;
    core::ByteReader reader_;
    bool ok_ = true;
};

}  // namespace

// The six parameters looked up with at() must be in the map, or it throws std::out_of_range.
// Armour and the two attack values lose their fraction, so 1250.9 becomes 1250. Members are
// initialised in the order the class declares them, so maxArmor has to be declared before armor,
// which copies it.
TankData::TankData(std::string playerName, std::int32_t playerLevel, std::string country, bool newbie,
                   SocialPlatform socialPlatform, std::string socialUID,
                   const std::map<VehicleInfo::VehicleParameter, float>& hangarParameters,
                   std::int32_t patternId, std::int32_t decalId, std::int32_t teamId, bool hideMyFlag,
                   std::int32_t profileId, bool vip, std::string clanName, std::int32_t regeneration,
                   std::int32_t shield, float takenDamageRatio)
    : playerName(std::move(playerName)),
      playerLevel(playerLevel),
      newbie(newbie),
      socialPlatform(socialPlatform),
      socialUID(std::move(socialUID)),
      country(std::move(country)),
      patternId(patternId),
      decalId(decalId),
      maxArmor(static_cast<std::int32_t>(hangarParameters.at(Parameter::Armor))),
      armor(maxArmor),
      attack(static_cast<std::int32_t>(hangarParameters.at(Parameter::Damage))),
      rocketAttack(static_cast<std::int32_t>(hangarParameters.at(Parameter::RocketDamage))),
      speed(hangarParameters.at(Parameter::Speed)),
      rof(hangarParameters.at(Parameter::RoF)),
      flareRof(hangarParameters.at(Parameter::IRCMRoF)),
      teamId(teamId),
      hideMyFlag(hideMyFlag),
      profileId(profileId),
      vip(vip),
      clanName(std::move(clanName)),
      regeneration(regeneration),
      takenDamageRatio(takenDamageRatio),
      shield(shield) {
    SetInitData();
}

// Keeps the starting values beside the ones in use. It has to run after those four are set, so the
// constructor and Deserialize both call it last.
void TankData::SetInitData() {
    initMaxArmor = maxArmor;
    initAttack = attack;
    initSpeed = speed;
    initRof = rof;
}

std::string TankData::ToString() const {
    return core::Format("TankData {{ id={0}; name=\"{1}\"; level={2}; }}", playerId, playerName, playerLevel);
}

// Each of the 24 fields takes four bytes, which for a string is its length, so the fixed part
// needs 24 * 4 = 96 bytes plus the text. A name of 3 bytes and a country of 2, with the other
// strings empty, make 101. A field added here needs the size raised with it.
std::vector<std::uint8_t> TankData::Serialize(const TankData& data, bool crewsEnabled) {
    // Fields 1 to 24; the decoration and crew blocks grow the buffer themselves.
    std::vector<std::uint8_t> bytes(FIXED_SIZE - 4 + data.playerName.size() + data.country.size() +
                                    data.socialUID.size() + data.clanName.size());
    RecordWriter out(bytes);
    out.Int(data.playerId);
    out.Int(data.playerLevel);
    out.String(data.playerName);
    out.String(data.country);
    out.Int(data.maxArmor);
    out.Int(data.armor);
    out.Int(data.attack);
    out.Int(data.rocketAttack);
    out.Float(data.speed);
    out.Float(data.rof);
    out.Float(data.flareRof);
    out.Bool(data.newbie);
    out.Int(static_cast<std::int32_t>(data.socialPlatform));
    out.Int(data.regeneration);
    out.Int(data.shield);
    out.Float(data.takenDamageRatio);
    out.String(data.socialUID);
    out.Int(data.patternId);
    out.Int(data.teamId);
    out.Int(data.decalId);
    out.Bool(data.hideMyFlag);
    out.Int(data.profileId);
    out.Bool(data.vip);
    out.String(data.clanName);
    // The buffer was sized for exactly the fields above and is full now, so any new fixed field
    // must be written before these blocks.
    DecorData::Serialize(data.decorData, bytes);
    CrewData::Serialize(data.crewData, bytes, crewsEnabled);
    return bytes;
}

std::optional<TankData> TankData::Deserialize(std::span<const std::uint8_t> bytes, bool crewsEnabled) {
    TankData data;
    RecordReader in(bytes);
    data.playerId = in.Int();
    data.playerLevel = in.Int();
    data.playerName = in.String();
    data.country = in.String();
    data.maxArmor = in.Int();
    data.armor = in.Int();
    data.attack = in.Int();
    data.rocketAttack = in.Int();
    data.speed = in.Float();
    data.rof = in.Float();
    data.flareRof = in.Float();
    data.newbie = in.Bool();
    data.socialPlatform = static_cast<SocialPlatform>(in.Int());
    data.regeneration = in.Int();
    data.shield = in.Int();
    data.takenDamageRatio = in.Float();
    data.socialUID = in.String();
    data.patternId = in.Int();
    data.teamId = in.Int();
    data.decalId = in.Int();
    data.hideMyFlag = in.Bool();
    data.profileId = in.Int();
    data.vip = in.Bool();
    data.clanName = in.String();
    // The order of the checks is the order of the bytes: the decoration block is read only when
    // the fixed part was whole, and the crew block only after the decorations, both from the same
    // reader.
    if (!in.Ok() || !DecorData::Deserialize(data.decorData, in.Reader()) ||
        !CrewData::Deserialize(data.crewData, in.Reader(), crewsEnabled))
        return std::nullopt;
    // The received values become the starting ones, so a record sent after the ship took changes
    // begins from those.
    data.SetInitData();
    return data;
}

// The crew option is read at the moment of the call, while the overload above lets a caller choose
// it directly.
std::vector<std::uint8_t> TankData::Serialize(const TankData& data) {
    return Serialize(data, GameDataOptions::isCrewsEnabled);
}

std::optional<TankData> TankData::Deserialize(std::span<const std::uint8_t> bytes) {
    return Deserialize(bytes, GameDataOptions::isCrewsEnabled);
}
