#ifndef VIDO_GRAPHICS_CVIDO_RAW_FILE_H_INCLUDED
#define VIDO_GRAPHICS_CVIDO_RAW_FILE_H_INCLUDED

// A thin wrapper of a C stdio file, under the community UI's two path prefixes.

#include <cstdio>

namespace vido
{

//! Put in front of every name opened with Open (empty: the working directory).
extern const char* m_gAppPath;
//! Put in front of every name opened with OpenMacOtherPath (empty).
extern char g_kvoSavePath[512];

//! Open-mode bits: "wb" for WRITE or TRUNCATE, else "ab" for APPEND, else "rb".
enum
{
	VIDO_FILE_READ = 1,
	VIDO_FILE_WRITE = 2,
	VIDO_FILE_TRUNCATE = 4,
	VIDO_FILE_APPEND = 8
};

class CVidoRawFile
{
public:
	CVidoRawFile() : m_file(nullptr) {}
	virtual ~CVidoRawFile();

	//! m_gAppPath followed by the name; false when it does not open or the path
	//! does not fit its 256-byte buffer. An open file is closed first.
	bool Open(const char* name, int mode);
	//! g_kvoSavePath followed by the name, in a 512-byte buffer.
	bool OpenMacOtherPath(const char* name, int mode);
	unsigned Read(void* dst, unsigned n);
	unsigned Write(const void* src, unsigned n);
	int GetPosition();
	//! 0 while closed.
	int GetLength();
	//! origin 0 start, 1 current, 2 end; any other origin fails without moving.
	bool Seek(int offset, int origin);
	void Close();
	bool IsOpen() const { return m_file != nullptr; }

private:
	bool OpenPath(const char* path, int mode);

	FILE* m_file;
};

} // namespace vido

#endif
