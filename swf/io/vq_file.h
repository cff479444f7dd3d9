#ifndef VQSWF_IO_VQ_FILE_H_INCLUDED
#define VQSWF_IO_VQ_FILE_H_INCLUDED

#include <cstdint>
#include <cstdio>

struct SDL_RWops;

namespace vqswf
{

class membuf;

enum vq_file_error
{
	VQ_FILE_NO_ERROR = 0,
	VQ_FILE_OPEN_ERROR = 1,
	VQ_FILE_SEEK_ERROR = 4,
	VQ_FILE_CLOSE_ERROR = 5
};

//! The application's file functions behind files opened by path; the game
//! registers its set at start-up.
struct file_functions
{
	void* (*open)(const char* path, const char* mode);
	int (*read)(void* dst, int bytes, void* handle);
	int (*write)(const void* src, int bytes, void* handle);
	int (*seek)(int position, void* handle);
	int (*seek_to_end)(void* handle);
	int (*tell)(const void* handle);
	bool (*get_eof)(void* handle);
	int (*close)(void* handle);
};

//! Registers the functions that by-path files use (copied); null forgets them.
void register_file_functions(const file_functions* functions);

//! A file: a table of functions and the data handed to each of them.
class vq_file
{
public:
	typedef int (*read_func)(void* dst, int bytes, void* data);
	typedef int (*write_func)(const void* src, int bytes, void* data);
	typedef int (*seek_func)(int position, void* data);
	typedef int (*seek_to_end_func)(void* data);
	typedef int (*tell_func)(const void* data);
	typedef bool (*get_eof_func)(void* data);
	typedef int (*close_func)(void* data);

	enum memory_buffer_enum
	{
		memory_buffer
	};

	vq_file(void* data, read_func read, write_func write, seek_func seek, seek_to_end_func seek_to_end,
	        tell_func tell, get_eof_func get_eof, close_func close);
	vq_file(FILE* fp, bool autoclose);
	//! Through the registered file functions; error 1 when opening failed.
	vq_file(const char* path, const char* mode);
	//! A growable memory file.
	explicit vq_file(memory_buffer_enum);
	//! A memory file over the caller's bytes; writes never pass their end.
	vq_file(memory_buffer_enum, int size, void* data);
	vq_file(SDL_RWops* rw, bool autoclose);
	~vq_file();

	vq_file(const vq_file&) = delete;
	vq_file& operator=(const vq_file&) = delete;

	//! False when closing failed (for a stdio file: a write failed on the way or the
	//! last bytes did not reach the file), which also sets the error; true for a
	//! file already closed.
	bool close();

	int get_error() const { return m_error; }
	bool get_eof() { return m_get_eof ? m_get_eof(m_data) : true; }
	int read_bytes(void* dst, int bytes) { return m_read ? m_read(dst, bytes, m_data) : 0; }
	int write_bytes(const void* src, int bytes) { return m_write ? m_write(src, bytes, m_data) : 0; }
	int get_position() const { return m_tell ? m_tell(m_data) : 0; }
	int set_position(int position) { return m_seek ? m_seek(position, m_data) : VQ_FILE_SEEK_ERROR; }
	int go_to_end() { return m_seek_to_end ? m_seek_to_end(m_data) : VQ_FILE_SEEK_ERROR; }

	//! Reads into buf's storage (not resized); -1 means its size, and no more
	//! than its size is read.
	void read_fully(membuf* buf, int bytes = -1);
	//! Appends the rest of this file to dst.
	void copy_to(membuf* dst);
	//! Copies the rest of src into this file, byte by byte.
	void copy_from(vq_file* src);
	//! Copies count bytes from src; answers the bytes copied.
	int copy_bytes(vq_file* src, int count);
	//! The bytes of s and its terminating zero.
	void write_string(const char* s);
	//! Reads up to the delimiter (replaced by 0) and answers the length; -1 when
	//! max bytes came without it or the input ended (dst is terminated either way).
	int read_string(char* dst, int max, char delimiter);
	//! At most 999 characters; answers the write's result.
	int printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

	unsigned char read_byte()
	{
		unsigned char b = 0;
		read_bytes(&b, 1);
		return b;
	}
	int write_byte(unsigned char b) { return write_bytes(&b, 1); }
	//! Little-endian; answers the bytes written.
	int write_u16(unsigned v);
	int write_u32(uint32_t v);

	// The function table, in this order; the data pointer comes first.
	void* m_data = nullptr;
	read_func m_read = nullptr;
	write_func m_write = nullptr;
	seek_func m_seek = nullptr;
	seek_to_end_func m_seek_to_end = nullptr;
	tell_func m_tell = nullptr;
	get_eof_func m_get_eof = nullptr;
	close_func m_close = nullptr;
	int m_error = VQ_FILE_NO_ERROR;
};

//! A new file reading in through a 4096-byte buffer; does not own in.
vq_file* get_buffered_file(vq_file* in);

} // namespace vqswf

#endif
