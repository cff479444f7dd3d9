// The community UI's two saved files, "profile.sav" and "trophy.sav" in the
// folder "Vido_Data" under the working directory: static operations of the
// root that need no root instance. A file is replaced whole (vido::ReplaceFile),
// so that a failed write never leaves a cut file (and lost trophies) behind.

#include "community/CVido.h"

#include "community/graphics/VidoReplaceFile.h"
#include "online/port/QuillonFile.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace
{
const char* const kFolder = "Vido_Data";
const char* const kProfile = "profile.sav";
const char* const kTrophy = "trophy.sav";
const char kProfileHeader[] = "_Vido_Profile_Head_V_0.0.0.1";
const int kProfileHeaderSize = 29; // the text and its zero byte
const int kFieldSize = 16;
const int kProfileSize = kProfileHeaderSize + 1 + 2 * kFieldSize;
const char kTrophyHeader[] = "_Trophy_Header_";
const int kTrophyHeaderSize = 15;
const int kAccountOffset = 15;
const int kFlagsOffset = 19;

struct Path
{
	char text[64];
	explicit Path(const char* name) { std::snprintf(text, sizeof(text), "%s/%s", kFolder, name); }
};

//! Opens the file for reading; 0 when it is missing.
int openForReading(const char* name) { return vido::QL_API_FILE_OPEN(Path(name).text, "rb"); }

//! Reads up to capacity bytes of an open file into a block; the length of the file.
int readInto(int file, void* block, int capacity)
{
	const int length = vido::QL_API_FILE_GET_LENGTH(file);
	const int n = length < capacity ? length : capacity;
	if (n > 0)
		vido::QL_API_FILE_READ(block, 1, n, file);
	return length;
}

//! Creates the file afresh with the bytes: false when it cannot be created or
//! written, and then the old file is left as it was.
bool replaceFile(const char* name, const void* bytes, int size) { return vido::ReplaceFile(Path(name).text, bytes, size); }

//! Copies a zero-ended field of at most fieldSize bytes into a caller's buffer
//! of size bytes, cut to fit.
void copyField(char* out, int size, const char* field, int fieldSize)
{
	int n = 0;
	while (n < fieldSize && field[n])
		++n;
	if (n > size - 1)
		n = size - 1;
	std::memcpy(out, field, static_cast<size_t>(n));
	out[n] = '\0';
}

//! A text into a zero-filled field, at most fieldSize - 1 characters so that
//! the zero byte always follows.
void putField(char* field, const char* text, int fieldSize)
{
	std::memset(field, 0, static_cast<size_t>(fieldSize));
	if (!text)
		return;
	int n = 0;
	while (n < fieldSize - 1 && text[n])
		++n;
	std::memcpy(field, text, static_cast<size_t>(n));
}

int readAccount(const unsigned char* block)
{
	return static_cast<int>(static_cast<unsigned>(block[kAccountOffset]) | block[kAccountOffset + 1] << 8 |
		block[kAccountOffset + 2] << 16 | static_cast<unsigned>(block[kAccountOffset + 3]) << 24);
}

void writeAccount(unsigned char* block, int account)
{
	for (int i = 0; i < 4; ++i)
		block[kAccountOffset + i] = static_cast<unsigned char>(static_cast<unsigned>(account) >> (8 * i));
}

bool trophyHeaderMatches(const unsigned char* block)
{
	return std::memcmp(block, kTrophyHeader, kTrophyHeaderSize) == 0;
}

//! The trophy file's 1,024 bytes (zeros past its end); false when it is missing.
bool readTrophyFile(unsigned char* block)
{
	std::memset(block, 0, CVido::kTrophyFileSize);
	const int file = openForReading(kTrophy);
	if (!file)
		return false;
	readInto(file, block, CVido::kTrophyFileSize);
	vido::QL_API_FILE_CLOSE(file);
	return true;
}
} // namespace

bool CVido::SaveUserInfo(bool remember, const char* name, const char* password, int timeStamp)
{
	char block[kProfileSize + 4];
	std::memcpy(block, kProfileHeader, kProfileHeaderSize);
	block[kProfileHeaderSize] = remember ? 1 : 0;
	// names and passwords longer than the fields are cut, keeping the zero byte
	putField(block + kProfileHeaderSize + 1, name, kFieldSize);
	putField(block + kProfileHeaderSize + 1 + kFieldSize, remember ? password : nullptr, kFieldSize);
	int size = kProfileSize;
	if (timeStamp > 0)
	{
		for (int i = 0; i < 4; ++i)
			block[kProfileSize + i] = static_cast<char>(static_cast<unsigned>(timeStamp) >> (8 * i));
		size += 4;
	}
	if (!replaceFile(kProfile, block, size))
	{
		std::printf("SaveProfile(), Error   file %s \n", kProfile);
		std::fflush(stdout);
		return false;
	}
	return true;
}

bool CVido::ReadUserInfo(char* name, int nameSize, char* password, int passwordSize, int* timeStamp)
{
	if (!name || !password || nameSize <= 0 || passwordSize <= 0)
		return false;
	const int file = openForReading(kProfile);
	if (!file)
	{
		std::printf("LoadProfile(), File %s not found \n", kProfile);
		std::fflush(stdout);
		return false;
	}
	char block[kProfileSize + 4] = {};
	const int length = readInto(file, block, sizeof(block));
	vido::QL_API_FILE_CLOSE(file);
	if (length <= kProfileHeaderSize || std::memcmp(block, kProfileHeader, kProfileHeaderSize) != 0)
		return false;
	std::memset(name, 0, static_cast<size_t>(nameSize));
	std::memset(password, 0, static_cast<size_t>(passwordSize));
	const bool remember = block[kProfileHeaderSize] != 0;
	if (timeStamp)
	{
		*timeStamp = 0;
		if (length > kProfileSize)
			for (int i = 0; i < 4; ++i)
				*timeStamp |= static_cast<int>(static_cast<unsigned char>(block[kProfileSize + i])) << (8 * i);
	}
	copyField(name, nameSize, block + kProfileHeaderSize + 1, kFieldSize);
	if (remember)
		copyField(password, passwordSize, block + kProfileHeaderSize + 1 + kFieldSize, kFieldSize);
	return true;
}

int CVido::ReadTrophyAccount()
{
	const int file = openForReading(kTrophy);
	if (!file)
		return -1;
	unsigned char block[kFlagsOffset] = {};
	const int length = readInto(file, block, sizeof(block));
	vido::QL_API_FILE_CLOSE(file);
	return length >= kFlagsOffset ? readAccount(block) : 0;
}

bool CVido::BindTrophyAccount(int account)
{
	unsigned char block[kTrophyFileSize];
	if (readTrophyFile(block) && trophyHeaderMatches(block) && readAccount(block) != -1)
		std::memset(block + kFlagsOffset, 0, kTrophyFlags);
	std::memcpy(block, kTrophyHeader, kTrophyHeaderSize);
	writeAccount(block, account);
	if (!replaceFile(kTrophy, block, kTrophyFileSize))
	{
		std::printf("BindTrophyAccount(), Error creating file %s \n", kTrophy);
		std::fflush(stdout);
		return false;
	}
	return true;
}

char* CVido::LoadTrophyData(int account)
{
	unsigned char block[kTrophyFileSize];
	if (!readTrophyFile(block) || !trophyHeaderMatches(block) || readAccount(block) != account)
		return nullptr;
	char* flags = new (std::nothrow) char[kTrophyFlags];
	if (flags)
		std::memcpy(flags, block + kFlagsOffset, kTrophyFlags);
	return flags;
}

bool CVido::NotifyTrophy(int index)
{
	if (index < 0 || index >= kTrophyFlags)
		return false;
	unsigned char block[kTrophyFileSize];
	if (!readTrophyFile(block))
		std::printf("[NotifyTrophy] No trophy profile, Create a new profile!\n");
	if (!trophyHeaderMatches(block))
	{
		std::printf("[NotifyTrophy] Header check failed! Clear ALL RECORD!\n");
		std::memset(block, 0, kTrophyFileSize);
		std::memcpy(block, kTrophyHeader, kTrophyHeaderSize);
		writeAccount(block, -1);
	}
	block[kFlagsOffset + index] = 1;
	const bool saved = replaceFile(kTrophy, block, kTrophyFileSize);
	if (!saved)
		std::printf("SaveTrophyData(), Error creating file %s \n", kTrophy);
	std::fflush(stdout);
	return saved;
}
