#ifndef KV_TESTS_GAMEDATAWRITER_H_INCLUDED
#define KV_TESTS_GAMEDATAWRITER_H_INCLUDED

// Writers of the game's data formats for tests, fuzz seeds and benchmarks: the
// resource table, state data, language files and packed copies of files.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvtest
{

//! Appends big-endian fields to a byte string.
void putBE16(std::string& s, uint16_t v);
void putBE32(std::string& s, uint32_t v);
//! A signed 32-bit value, big-endian.
inline void putBEInt(std::string& s, int32_t v) { putBE32(s, (uint32_t)v); }
//! A 32-bit big-endian byte count, then the bytes.
void putBEText(std::string& s, const std::string& text);

//! A resource table ("data/Res.array"): per entry a path and a short name, the
//! entry's index being its resource id.
class ResourceTableWriter
{
public:
	//! The short name the game derives: lower case, "." made "_".
	static std::string shortNameOf(const std::string& path);

	//! The next id; the short name is derived from the file name when empty.
	ResourceTableWriter& add(const std::string& path, const std::string& shortName = std::string());
	//! Places a resource at a fixed id; the ids before it that have no entry get
	//! filler entries ("data/filler/filler_<id>.bin").
	ResourceTableWriter& at(int id, const std::string& path, const std::string& shortName = std::string());
	int count() const { return (int)Entries.size(); }

	std::string build() const;

private:
	std::vector<std::pair<std::string, std::string>> Entries;
};

//! State data: per state its type, sub-machine, name and transitions (tokens of a
//! condition in prefix form, then the target state), and any extra fields.
class StateDataWriter
{
public:
	struct State
	{
		int32_t type = 1;
		int32_t subAutomat = -1;
		std::string name;
		std::vector<std::vector<int32_t>> transitions;
		//! big-endian int32 fields behind the common part
		std::vector<int32_t> extra;
		//! then, with hasExtraText, a counted text and more int32 fields
		bool hasExtraText = false;
		std::string extraText;
		std::vector<int32_t> extraTail;
		//! then these bytes as they stand (an object state's part, ObjectStateRecord::build)
		std::string raw;
	};

	StateDataWriter& state(const State& s);
	//! A state of type 1 without sub-machine with these transitions.
	StateDataWriter& add(const std::vector<std::vector<int32_t>>& transitions, int32_t subAutomat = -1);

	std::string build() const;

private:
	std::vector<State> States;
};

//! The part of a level object's state record after the state-machine part: types 13 and 20
//! (a state with animations and an entry instruction), 17 to 19 (moving, with direction
//! animations) and 21 (with weapon animations).
struct ObjectStateRecord
{
	std::string animNames;
	int32_t speedPercent = 100, blendTime = 0, instructionArg = 0, instructionCode = -1;
	std::string crouchAnimNames;
	std::string targetName;
	// moving states
	int32_t turnStep = 0;
	std::string backwardNames, leftNames, rightNames;
	int32_t blended = 0;
	// weapon states
	std::string weaponAnimNames;

	//! The bytes of the record's part for a state of that type.
	static std::string build(const ObjectStateRecord& r, int type);
};

//! A language file ("text_<lang>_lang", little-endian): tables of keyed strings.
class LanguageFileWriter
{
public:
	struct String
	{
		std::string key;
		//! the stored bytes, terminator included (length field = size - 1)
		std::string bytes;
	};
	struct Table
	{
		std::string name;
		std::vector<String> strings;
		// overrides that write damaged files
		int32_t keyBlockSize = -1;
		int32_t textBlockSize = -1;
		std::vector<int16_t> keyOffsets;
	};

	//! An 8-bit text and its zero byte.
	static std::string text8(const std::string& text);
	//! A 16-bit text: the mark FF FE, the characters little-endian, a zero
	//! character and a last zero byte.
	static std::string text16(const std::u16string& text);

	LanguageFileWriter& table(const std::string& name);
	//! Adds a string to the last table.
	LanguageFileWriter& string(const std::string& key, const std::string& bytes);
	Table& last() { return Tables.back(); }

	std::string build() const;

private:
	std::vector<Table> Tables;
};

//! A RIFF WAVE file of 16-bit PCM samples (channels interleaved).
std::string wavFile(int rate, int channels, const std::vector<int16_t>& samples);
//! A RIFF WAVE file of IMA ADPCM (format 0x11) coding the 16-bit samples
//! (channels interleaved) in blocks of blockAlign bytes (a multiple of 4 per
//! channel), with a "fact" chunk of the sample count; the last block is padded
//! with the last sample. decoded, when given, receives what a decoder of the
//! file gives for the samples (without the padding).
std::string imaAdpcmWavFile(int rate, int channels, const std::vector<int16_t>& samples, int blockAlign = 512,
	std::vector<int16_t>* decoded = nullptr);

//! A save file ("SaveGame.bin", little-endian). Version 14 ends after the best
//! times; every other version is written with all fields.
class SaveFileWriter
{
public:
	int32_t version = 18;
	int32_t language = 0;
	bool blood = true, autoAim = true, autoAimGrenade = true, leftHanded = false, invertedY = false;
	int32_t effectsVolume = 100, musicVolume = 50, cameraSpeed = 50;
	bool flip = false;
	std::string playlist;
	int32_t controlScheme = 0, savedLevel = -1, difficulty = -1;
	bool fourthUnlocked = false;
	int32_t progress[4] = {0, 0, 0, 0};
	int32_t bestTimes[64] = {};
	std::string name;
	int32_t modelId = -1, matchMode = 0, secondValue = 10, thirdValue = 5;
	bool matchFlags[3] = {false, true, false};
	bool objectiveArrow = true;

	std::string build() const;
};

//! Trophy data: a count, then per trophy its id, text id, value and unlocked flag
//! (big-endian int32).
std::string trophyData(const std::vector<std::vector<int32_t>>& trophies);

//! A packed copy of data: the unpacked size (32-bit little-endian), 4 bytes not
//! read, then a raw LZMA1 stream (lc 3, lp 0, pb 2) from liblzma's encoder, with
//! or without an end marker.
std::string packedFile(const std::string& data, bool endMarker = false);

} // namespace kvtest

#endif
