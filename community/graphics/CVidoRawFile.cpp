#include "community/graphics/CVidoRawFile.h"

#include "community/graphics/VidoDebugOut.h"
#include "platform/fs/PlatformFile.h"

#include <climits>
#include <cstring>

namespace vido
{

const char* m_gAppPath = "";
char g_kvoSavePath[512] = {0};

CVidoRawFile::~CVidoRawFile()
{
	Close();
}

bool CVidoRawFile::OpenPath(const char* path, int mode)
{
	// a second Open would otherwise leak the handle it replaces
	Close();
	const char* how = (mode & (VIDO_FILE_WRITE | VIDO_FILE_TRUNCATE)) ? "wb" : ((mode & VIDO_FILE_APPEND) ? "ab" : "rb");
	m_file = platform::openFile(path, how);
	return m_file != nullptr;
}

bool CVidoRawFile::Open(const char* name, int mode)
{
	if (!name)
		return false;
	char path[256];
	const int n = std::snprintf(path, sizeof(path), "%s%s", m_gAppPath, name);
	// a path that does not fit the buffer is refused rather than cut
	if (n < 0 || n >= static_cast<int>(sizeof(path)))
	{
		VidoDebugOut("[CVidoRawFile] path too long: %s\n", name);
		Close();
		return false;
	}
	return OpenPath(path, mode);
}

bool CVidoRawFile::OpenMacOtherPath(const char* name, int mode)
{
	if (!name)
		return false;
	char path[512];
	std::memset(path, 0, sizeof(path));
	const size_t prefix = strnlen(g_kvoSavePath, sizeof(g_kvoSavePath));
	const size_t len = std::strlen(name);
	if (prefix + len >= sizeof(path))
	{
		VidoDebugOut("[CVidoRawFile] path too long: %s\n", name);
		Close();
		return false;
	}
	std::memcpy(path, g_kvoSavePath, prefix);
	std::memcpy(path + prefix, name, len);
	return OpenPath(path, mode);
}

unsigned CVidoRawFile::Read(void* dst, unsigned n)
{
	if (!m_file || !dst)
		return 0;
	return static_cast<unsigned>(std::fread(dst, 1, n, m_file));
}

unsigned CVidoRawFile::Write(const void* src, unsigned n)
{
	if (!m_file || !src)
		return 0;
	return static_cast<unsigned>(std::fwrite(src, 1, n, m_file));
}

int CVidoRawFile::GetPosition()
{
	return m_file ? static_cast<int>(std::ftell(m_file)) : 0;
}

int CVidoRawFile::GetLength()
{
	if (!m_file)
		return 0;
	const long here = std::ftell(m_file);
	std::fseek(m_file, 0, SEEK_END);
	const long end = std::ftell(m_file);
	std::fseek(m_file, here, SEEK_SET);
	return end > INT_MAX ? INT_MAX : static_cast<int>(end);
}

bool CVidoRawFile::Seek(int offset, int origin)
{
	if (!m_file)
		return false;
	int whence;
	switch (origin)
	{
	case 0:
		whence = SEEK_SET;
		break;
	case 1:
		whence = SEEK_CUR;
		break;
	case 2:
		whence = SEEK_END;
		break;
	default:
		return false;
	}
	return std::fseek(m_file, offset, whence) == 0;
}

void CVidoRawFile::Close()
{
	if (m_file)
		std::fclose(m_file);
	m_file = nullptr;
}

} // namespace vido
