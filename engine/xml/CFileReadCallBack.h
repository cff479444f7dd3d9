#ifndef RUV_IO_CFILEREADCALLBACK_H_INCLUDED
#define RUV_IO_CFILEREADCALLBACK_H_INCLUDED

#include "engine/xml/IRuvXMLReader.h"

namespace ruv
{
namespace io
{

//! Data source over C stdio, for the standalone readers.
class CFileReadCallBack : public IFileReadCallBack
{
public:
	//! Opens the file by name ("rb") and closes it again when destroyed.
	explicit CFileReadCallBack(const char* filename);
	//! Reads from a handle the caller keeps open.
	explicit CFileReadCallBack(FILE* file);
	~CFileReadCallBack() override;

	int read(void* buffer, int sizeToRead) override;
	int getSize() const override;

private:
	void measure();

	FILE* File = nullptr;
	int Size = -1;
	bool Close = false;
};

} // namespace io
} // namespace ruv

#endif
