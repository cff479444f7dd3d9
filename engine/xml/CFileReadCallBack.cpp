#include "engine/xml/CFileReadCallBack.h"

#include <climits>

namespace ruv
{
namespace io
{

CFileReadCallBack::CFileReadCallBack(const char* filename)
{
	if (filename)
		File = std::fopen(filename, "rb");
	Close = true;
	if (File)
		measure();
}

CFileReadCallBack::CFileReadCallBack(FILE* file)
	: File(file)
{
	if (File)
		measure();
}

CFileReadCallBack::~CFileReadCallBack()
{
	if (Close && File)
		std::fclose(File);
}

void CFileReadCallBack::measure()
{
	if (std::fseek(File, 0, SEEK_END) != 0)
		return;
	const long end = std::ftell(File);
	std::fseek(File, 0, SEEK_SET);
	// a file beyond the int range (or an unseekable one) counts as unknown
	Size = (end < 0 || end > INT_MAX) ? -1 : static_cast<int>(end);
}

int CFileReadCallBack::read(void* buffer, int sizeToRead)
{
	if (!File || sizeToRead <= 0)
		return 0;
	return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(sizeToRead), File));
}

int CFileReadCallBack::getSize() const
{
	return Size;
}

} // namespace io
} // namespace ruv
