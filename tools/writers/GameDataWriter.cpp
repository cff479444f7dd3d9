#include "tools/writers/GameDataWriter.h"

#include "tools/writers/AdpcmTables.h"
#include "tools/writers/ArchiveWriter.h"

#include <lzma.h>

#include <cstring>

namespace kvtest
{

void putBE16(std::string& s, uint16_t v)
{
	s.push_back((char)(v >> 8));
	s.push_back((char)v);
}

void putBE32(std::string& s, uint32_t v)
{
	putBE16(s, (uint16_t)(v >> 16));
	putBE16(s, (uint16_t)v);
}

void putBEText(std::string& s, const std::string& text)
{
	putBE32(s, (uint32_t)text.size());
	s += text;
}

std::string ResourceTableWriter::shortNameOf(const std::string& path)
{
	std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
	for (char& c : name)
	{
		if (c == '.')
			c = '_';
		else if (c >= 'A' && c <= 'Z')
			c = (char)(c - 'A' + 'a');
	}
	return name;
}

ResourceTableWriter& ResourceTableWriter::add(const std::string& path, const std::string& shortName)
{
	Entries.push_back({path, shortName.empty() ? shortNameOf(path) : shortName});
	return *this;
}

ResourceTableWriter& ResourceTableWriter::at(int id, const std::string& path, const std::string& shortName)
{
	while ((int)Entries.size() < id)
	{
		const std::string n = std::to_string(Entries.size());
		add("data/filler/filler_" + n + ".bin");
	}
	return add(path, shortName);
}

std::string ResourceTableWriter::build() const
{
	std::string s;
	putBE32(s, (uint32_t)Entries.size());
	for (const auto& e : Entries)
	{
		putBEText(s, e.first);
		putBEText(s, e.second);
	}
	return s;
}

StateDataWriter& StateDataWriter::state(const State& s)
{
	States.push_back(s);
	return *this;
}

StateDataWriter& StateDataWriter::add(const std::vector<std::vector<int32_t>>& transitions, int32_t subAutomat)
{
	State s;
	s.name = "state" + std::to_string(States.size());
	s.transitions = transitions;
	s.subAutomat = subAutomat;
	return state(s);
}

std::string StateDataWriter::build() const
{
	std::string s;
	putBE32(s, (uint32_t)States.size());
	for (const State& st : States)
	{
		putBE32(s, (uint32_t)st.type);
		putBE32(s, (uint32_t)st.subAutomat);
		putBEText(s, st.name);
		putBE32(s, (uint32_t)st.transitions.size());
		for (const auto& t : st.transitions)
		{
			putBE32(s, (uint32_t)t.size());
			for (int32_t token : t)
				putBE32(s, (uint32_t)token);
		}
		for (int32_t v : st.extra)
			putBE32(s, (uint32_t)v);
		if (st.hasExtraText)
		{
			putBEText(s, st.extraText);
			for (int32_t v : st.extraTail)
				putBE32(s, (uint32_t)v);
		}
		s += st.raw;
	}
	return s;
}

std::string ObjectStateRecord::build(const ObjectStateRecord& r, int type)
{
	std::string s;
	putBEText(s, r.animNames);
	for (int32_t v : {r.speedPercent, r.blendTime, r.instructionArg, r.instructionCode})
		putBE32(s, (uint32_t)v);
	putBEText(s, r.crouchAnimNames);
	putBEText(s, r.targetName);
	if (type >= 17 && type <= 19)
	{
		putBE32(s, (uint32_t)r.turnStep);
		putBEText(s, r.backwardNames);
		putBEText(s, r.leftNames);
		putBEText(s, r.rightNames);
		putBE32(s, (uint32_t)r.blended);
	}
	else if (type == 21)
		putBEText(s, r.weaponAnimNames);
	return s;
}

std::string LanguageFileWriter::text8(const std::string& text)
{
	return text + std::string(1, '\0');
}

std::string LanguageFileWriter::text16(const std::u16string& text)
{
	std::string s("\xFF\xFE", 2);
	for (char16_t c : text)
		putLE16(s, (uint16_t)c);
	putLE16(s, 0);
	s.push_back('\0');
	return s;
}

LanguageFileWriter& LanguageFileWriter::table(const std::string& name)
{
	Tables.push_back(Table());
	Tables.back().name = name;
	return *this;
}

LanguageFileWriter& LanguageFileWriter::string(const std::string& key, const std::string& bytes)
{
	Tables.back().strings.push_back({key, bytes});
	return *this;
}

std::string LanguageFileWriter::build() const
{
	std::string s;
	putLE32(s, (uint32_t)Tables.size());
	for (const Table& t : Tables)
	{
		putLE32(s, (uint32_t)t.strings.size());
		putLE16(s, (uint16_t)t.name.size());
		s += t.name;
	}
	for (const Table& t : Tables)
	{
		std::string keys;
		std::vector<int16_t> offsets;
		std::string texts;
		for (const String& str : t.strings)
		{
			offsets.push_back((int16_t)keys.size());
			keys += str.key + std::string(1, '\0');
			putLE16(texts, (uint16_t)(str.bytes.size() - 1));
			texts += str.bytes;
		}
		if (!t.keyOffsets.empty())
			offsets = t.keyOffsets;
		uint32_t textSize = 0;
		for (const String& str : t.strings)
			textSize += (uint32_t)str.bytes.size();
		putLE32(s, t.keyBlockSize >= 0 ? (uint32_t)t.keyBlockSize : (uint32_t)keys.size());
		putLE32(s, t.textBlockSize >= 0 ? (uint32_t)t.textBlockSize : textSize);
		for (int16_t o : offsets)
			putLE16(s, (uint16_t)o);
		s += keys;
		s += texts;
	}
	return s;
}

std::string packedFile(const std::string& data, bool endMarker)
{
	lzma_options_lzma options;
	lzma_lzma_preset(&options, 6);
	options.lc = 3;
	options.lp = 0;
	options.pb = 2;
	options.ext_flags = endMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
	lzma_filter filters[2];
	filters[0].id = LZMA_FILTER_LZMA1EXT;
	filters[0].options = &options;
	filters[1].id = LZMA_VLI_UNKNOWN;
	filters[1].options = nullptr;

	std::string out(data.size() + data.size() / 2 + 4096, '\0');
	size_t pos = 0;
	if (lzma_raw_buffer_encode(filters, nullptr, (const uint8_t*)data.data(), data.size(), (uint8_t*)&out[0], &pos,
			out.size()) != LZMA_OK)
		return std::string();
	out.resize(pos);

	std::string file;
	putLE32(file, (uint32_t)data.size());
	file.append("\0\0\0\0", 4);
	return file + out;
}

std::string wavFile(int rate, int channels, const std::vector<int16_t>& samples)
{
	const uint32_t bytes = (uint32_t)(samples.size() * 2);
	std::string s = "RIFF";
	putLE32(s, 36 + bytes);
	s += "WAVEfmt ";
	putLE32(s, 16);
	putLE16(s, 1);
	putLE16(s, (uint16_t)channels);
	putLE32(s, (uint32_t)rate);
	putLE32(s, (uint32_t)(rate * channels * 2));
	putLE16(s, (uint16_t)(channels * 2));
	putLE16(s, 16);
	s += "data";
	putLE32(s, bytes);
	for (int16_t v : samples)
		putLE16(s, (uint16_t)v);
	return s;
}

namespace
{
struct ImaChannel
{
	int predicted = 0;
	int index = 0;
};

// What a decoder makes of one code: the step added in shifts, as the format's
// decoders do.
void imaDecode(ImaChannel& c, int code)
{
	const int step = kAdpcmSteps[c.index];
	int difference = step >> 3;
	if (code & 4)
		difference += step;
	if (code & 2)
		difference += step >> 1;
	if (code & 1)
		difference += step >> 2;
	c.predicted += (code & 8) ? -difference : difference;
	c.predicted = c.predicted < -32768 ? -32768 : (c.predicted > 32767 ? 32767 : c.predicted);
	c.index += kAdpcmIndexUpdate[2][code & 7];
	c.index = c.index < 0 ? 0 : (c.index > 88 ? 88 : c.index);
}

int imaEncode(ImaChannel& c, int target)
{
	int difference = target - c.predicted;
	int code = 0;
	if (difference < 0)
	{
		code = 8;
		difference = -difference;
	}
	int step = kAdpcmSteps[c.index];
	for (int bit = 4; bit; bit >>= 1, step >>= 1)
		if (difference >= step)
		{
			code |= bit;
			difference -= step;
		}
	imaDecode(c, code);
	return code;
}
} // namespace

std::string imaAdpcmWavFile(int rate, int channels, const std::vector<int16_t>& samples, int blockAlign,
	std::vector<int16_t>* decoded)
{
	const size_t frames = samples.size() / channels;
	// each channel's header holds the block's first sample; then 8 samples per 4 bytes
	const int perBlock = (blockAlign - 4 * channels) * 2 / channels + 1;
	const size_t blocks = (frames + perBlock - 1) / perBlock;
	auto sampleAt = [&](size_t frame, int channel) {
		return frames == 0 ? 0 : samples[(frame < frames ? frame : frames - 1) * channels + channel];
	};
	if (decoded)
		decoded->assign(samples.size(), 0);
	std::string data;
	for (size_t b = 0; b < blocks; ++b)
	{
		const size_t first = b * perBlock;
		std::vector<ImaChannel> state(channels);
		for (int c = 0; c < channels; ++c)
		{
			state[c].predicted = sampleAt(first, c);
			putLE16(data, (uint16_t)state[c].predicted);
			data += (char)state[c].index;
			data += '\0';
			if (decoded && first < frames)
				(*decoded)[first * channels + c] = (int16_t)state[c].predicted;
		}
		// per channel in turn, 8 samples in 4 bytes, the earlier sample in the low nibble
		for (int group = 0; group < (perBlock - 1) / 8; ++group)
			for (int c = 0; c < channels; ++c)
				for (int k = 0; k < 8; k += 2)
				{
					int codes[2];
					for (int h = 0; h < 2; ++h)
					{
						const size_t frame = first + 1 + group * 8 + k + h;
						codes[h] = imaEncode(state[c], sampleAt(frame, c));
						if (decoded && frame < frames)
							(*decoded)[frame * channels + c] = (int16_t)state[c].predicted;
					}
					data += (char)(codes[0] | codes[1] << 4);
				}
	}
	std::string s = "RIFF";
	putLE32(s, (uint32_t)(4 + 28 + 12 + 8 + data.size()));
	s += "WAVEfmt ";
	putLE32(s, 20);
	putLE16(s, 0x11);
	putLE16(s, (uint16_t)channels);
	putLE32(s, (uint32_t)rate);
	putLE32(s, (uint32_t)((int64_t)rate * blockAlign / perBlock));
	putLE16(s, (uint16_t)blockAlign);
	putLE16(s, 4);
	putLE16(s, 2);
	putLE16(s, (uint16_t)perBlock);
	s += "fact";
	putLE32(s, 4);
	putLE32(s, (uint32_t)frames);
	s += "data";
	putLE32(s, (uint32_t)data.size());
	return s + data;
}

namespace
{
void putText16(std::string& s, const std::string& text)
{
	putLE16(s, (uint16_t)text.size());
	s += text;
}
} // namespace

std::string SaveFileWriter::build() const
{
	std::string s;
	putLE32(s, (uint32_t)version);
	putLE32(s, (uint32_t)language);
	for (bool b : {blood, autoAim, autoAimGrenade, leftHanded, invertedY})
		s += (char)b;
	putLE32(s, (uint32_t)effectsVolume);
	putLE32(s, (uint32_t)musicVolume);
	putLE32(s, (uint32_t)cameraSpeed);
	s += (char)flip;
	putText16(s, playlist);
	putLE32(s, (uint32_t)controlScheme);
	putLE32(s, (uint32_t)savedLevel);
	putLE32(s, (uint32_t)difficulty);
	s += (char)fourthUnlocked;
	for (int32_t p : progress)
		putLE32(s, (uint32_t)p);
	for (int32_t t : bestTimes)
		putLE32(s, (uint32_t)t);
	if (version == 14)
		return s;
	putText16(s, name);
	putLE32(s, (uint32_t)modelId);
	putLE32(s, (uint32_t)matchMode);
	putLE32(s, (uint32_t)secondValue);
	putLE32(s, (uint32_t)thirdValue);
	for (bool f : matchFlags)
		s += (char)f;
	s += (char)objectiveArrow;
	return s;
}

std::string trophyData(const std::vector<std::vector<int32_t>>& trophies)
{
	std::string s;
	putBE32(s, (uint32_t)trophies.size());
	for (const std::vector<int32_t>& t : trophies)
		for (int32_t v : t)
			putBE32(s, (uint32_t)v);
	return s;
}

} // namespace kvtest
