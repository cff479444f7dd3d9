#include "swf/io/vq_file.h"

#include "platform/fs/PlatformFile.h"
#include "swf/base/SwfMemory.h"
#include "swf/io/membuf.h"

#include <cstdarg>
#include <cstring>

namespace vqswf
{

namespace
{
file_functions s_file_functions = {};

// stdio ------------------------------------------------------------------

int std_read(void* dst, int bytes, void* data)
{
	if (bytes <= 0)
		return 0;
	return static_cast<int>(std::fread(dst, 1, static_cast<size_t>(bytes), static_cast<FILE*>(data)));
}

int std_write(const void* src, int bytes, void* data)
{
	if (bytes <= 0)
		return 0;
	return static_cast<int>(std::fwrite(src, 1, static_cast<size_t>(bytes), static_cast<FILE*>(data)));
}

int std_seek(int position, void* data)
{
	FILE* fp = static_cast<FILE*>(data);
	std::clearerr(fp);
	return std::fseek(fp, position, SEEK_SET) == 0 ? VQ_FILE_NO_ERROR : VQ_FILE_SEEK_ERROR;
}

int std_seek_to_end(void* data)
{
	return std::fseek(static_cast<FILE*>(data), 0, SEEK_END) == 0 ? VQ_FILE_NO_ERROR : VQ_FILE_SEEK_ERROR;
}

int std_tell(const void* data) { return static_cast<int>(std::ftell(static_cast<FILE*>(const_cast<void*>(data)))); }
bool std_get_eof(void* data) { return std::feof(static_cast<FILE*>(data)) != 0; }
// a write that failed on the way (a full disk) fails the close too, so that a save is never reported done
int std_close(void* data)
{
	FILE* fp = static_cast<FILE*>(data);
	const bool failed = std::ferror(fp) != 0 && !platform::isReadOnly(fp);
	return std::fclose(fp) == 0 && !failed ? VQ_FILE_NO_ERROR : VQ_FILE_CLOSE_ERROR;
}

// A by-path file whose open failed: reads nothing and is at its end, so that no
// caller loops on it or calls through a missing function.
int inert_read(void*, int, void*) { return 0; }
int inert_write(const void*, int, void*) { return 0; }
int inert_seek(int, void*) { return -1; }
int inert_seek_to_end(void*) { return -1; }
int inert_tell(const void*) { return 0; }
bool inert_get_eof(void*) { return true; }

// SDL read-write objects are not read here: every function does nothing.
int rw_read(void*, int, void*) { return 0; }
int rw_write(const void*, int, void*) { return 0; }
int rw_seek(int, void*) { return 0; }
int rw_seek_to_end(void*) { return 0; }
int rw_tell(const void*) { return 0; }
bool rw_get_eof(void*) { return false; }
int rw_close(void*) { return 0; }

// memory -----------------------------------------------------------------

struct memory_state
{
	memory_state() {}
	memory_state(int size, void* data)
	    : buffer(membuf::READ_ONLY, data, size), read_only(true)
	{
	}

	membuf buffer;
	int position = 0;
	bool read_only = false;
};

int mem_read(void* dst, int bytes, void* data)
{
	memory_state* m = static_cast<memory_state*>(data);
	const int left = m->buffer.size() - m->position;
	const int n = bytes < left ? bytes : left;
	if (n <= 0)
		return 0;
	std::memcpy(dst, static_cast<const unsigned char*>(m->buffer.data()) + m->position, static_cast<size_t>(n));
	m->position += n;
	return n;
}

int mem_write(const void* src, int bytes, void* data)
{
	memory_state* m = static_cast<memory_state*>(data);
	if (bytes <= 0)
		return 0;
	const long long end = static_cast<long long>(m->position) + bytes;
	if (end > m->buffer.size())
	{
		if (m->read_only || end > 0x7FFFFFFF || !m->buffer.resize(static_cast<int>(end)))
			return 0;
	}
	std::memcpy(static_cast<unsigned char*>(m->buffer.data()) + m->position, src, static_cast<size_t>(bytes));
	m->position += bytes;
	return bytes;
}

int mem_seek(int position, void* data)
{
	memory_state* m = static_cast<memory_state*>(data);
	if (position < 0)
	{
		m->position = 0;
		return VQ_FILE_SEEK_ERROR;
	}
	if (position > m->buffer.size())
	{
		m->position = m->buffer.size();
		return VQ_FILE_SEEK_ERROR;
	}
	m->position = position;
	return VQ_FILE_NO_ERROR;
}

int mem_seek_to_end(void* data)
{
	memory_state* m = static_cast<memory_state*>(data);
	m->position = m->buffer.size();
	return VQ_FILE_NO_ERROR;
}

int mem_tell(const void* data) { return static_cast<const memory_state*>(data)->position; }

bool mem_get_eof(void* data)
{
	const memory_state* m = static_cast<const memory_state*>(data);
	return m->position >= m->buffer.size();
}

int mem_close(void* data)
{
	delete static_cast<memory_state*>(data);
	return VQ_FILE_NO_ERROR;
}

// buffered ---------------------------------------------------------------

const int kBufferSize = 4096;

struct buffered_state
{
	vq_file* in = nullptr;
	unsigned char buffer[kBufferSize];
	int start = 0;
	int unread = 0;
	int offset = 0;
};

// Refills the buffer as needed; the one-byte case below stays out of it.
__attribute__((noinline)) int buf_read_refill(buffered_state* b, unsigned char* out, int bytes)
{
	int copied = 0;
	while (copied < bytes)
	{
		if (b->unread == 0)
		{
			b->start = b->in->get_position();
			const int got = b->in->read_bytes(b->buffer, kBufferSize);
			b->offset = 0;
			if (got <= 0)
				break;
			b->unread = got;
		}
		const int want = bytes - copied;
		const int n = want < b->unread ? want : b->unread;
		std::memcpy(out + copied, b->buffer + b->offset, static_cast<size_t>(n));
		b->offset += n;
		b->unread -= n;
		copied += n;
	}
	return copied;
}

int buf_read(void* dst, int bytes, void* data)
{
	buffered_state* b = static_cast<buffered_state*>(data);
	// the bit reader fetches one byte at a time
	if (bytes == 1 && b->unread > 0)
	{
		*static_cast<unsigned char*>(dst) = b->buffer[b->offset++];
		--b->unread;
		return 1;
	}
	if (bytes <= 0)
		return 0;
	return buf_read_refill(b, static_cast<unsigned char*>(dst), bytes);
}

int buf_write(const void*, int, void*) { return 0; }

int buf_seek(int position, void* data)
{
	buffered_state* b = static_cast<buffered_state*>(data);
	const int held = b->offset + b->unread;
	if (position >= b->start && position - b->start <= held)
	{
		b->offset = position - b->start;
		b->unread = held - b->offset;
		return position;
	}
	b->in->set_position(position);
	b->start = b->in->get_position();
	b->offset = 0;
	b->unread = 0;
	return b->start;
}

int buf_seek_to_end(void* data)
{
	buffered_state* b = static_cast<buffered_state*>(data);
	b->in->go_to_end();
	b->start = b->in->get_position();
	b->offset = 0;
	b->unread = 0;
	return 0;
}

int buf_tell(const void* data)
{
	const buffered_state* b = static_cast<const buffered_state*>(data);
	return b->start + b->offset;
}

bool buf_get_eof(void* data)
{
	buffered_state* b = static_cast<buffered_state*>(data);
	return b->unread == 0 && b->in->get_eof();
}

int buf_close(void* data)
{
	delete static_cast<buffered_state*>(data);
	return 0;
}
} // namespace

void register_file_functions(const file_functions* functions)
{
	if (functions)
		s_file_functions = *functions;
	else
		s_file_functions = file_functions();
}

vq_file::vq_file(void* data, read_func read, write_func write, seek_func seek, seek_to_end_func seek_to_end,
                 tell_func tell, get_eof_func get_eof, close_func close)
    : m_data(data), m_read(read), m_write(write), m_seek(seek), m_seek_to_end(seek_to_end), m_tell(tell),
      m_get_eof(get_eof), m_close(close)
{
}

vq_file::vq_file(FILE* fp, bool autoclose)
    : vq_file(fp, std_read, std_write, std_seek, std_seek_to_end, std_tell, std_get_eof,
              autoclose ? std_close : nullptr)
{
}

vq_file::vq_file(const char* path, const char* mode)
    : vq_file(nullptr, inert_read, inert_write, inert_seek, inert_seek_to_end, inert_tell, inert_get_eof, nullptr)
{
	m_error = VQ_FILE_OPEN_ERROR;
	const file_functions& f = s_file_functions;
	if (!f.open)
		return;
	void* handle = f.open(path, mode);
	if (!handle)
		return;
	m_data = handle;
	m_read = f.read;
	m_write = f.write;
	m_seek = f.seek;
	m_seek_to_end = f.seek_to_end;
	m_tell = f.tell;
	m_get_eof = f.get_eof;
	m_close = f.close;
	m_error = VQ_FILE_NO_ERROR;
}

vq_file::vq_file(memory_buffer_enum)
    : vq_file(new (swf::SMH_DEFAULT) memory_state(), mem_read, mem_write, mem_seek, mem_seek_to_end, mem_tell,
              mem_get_eof, mem_close)
{
}

vq_file::vq_file(memory_buffer_enum, int size, void* data)
    : vq_file(new (swf::SMH_DEFAULT) memory_state(size, data), mem_read, mem_write, mem_seek, mem_seek_to_end,
              mem_tell, mem_get_eof, mem_close)
{
}

vq_file::vq_file(SDL_RWops*, bool autoclose)
    : vq_file(nullptr, rw_read, rw_write, rw_seek, rw_seek_to_end, rw_tell, rw_get_eof,
              autoclose ? rw_close : nullptr)
{
}

vq_file::~vq_file() { close(); }

bool vq_file::close()
{
	bool ok = true;
	if (m_close && m_close(m_data) != VQ_FILE_NO_ERROR)
	{
		ok = false;
		m_error = VQ_FILE_CLOSE_ERROR;
	}
	m_data = nullptr;
	m_read = nullptr;
	m_write = nullptr;
	m_seek = nullptr;
	m_seek_to_end = nullptr;
	m_tell = nullptr;
	m_get_eof = nullptr;
	m_close = nullptr;
	return ok;
}

void vq_file::read_fully(membuf* buf, int bytes)
{
	// never more than the buffer holds
	if (bytes == -1 || bytes > buf->size())
		bytes = buf->size();
	if (bytes <= 0 || get_eof())
		return;
	unsigned char* dst = static_cast<unsigned char*>(buf->data());
	int done = 0;
	while (done < bytes)
	{
		const int got = read_bytes(dst + done, bytes - done);
		if (got <= 0)
			break;
		done += got;
		if (m_error != VQ_FILE_NO_ERROR || get_eof())
			break;
	}
}

void vq_file::copy_to(membuf* dst)
{
	while (!get_eof())
	{
		const int old = dst->size();
		if (!dst->resize(old + kBufferSize))
			break;
		const int got = read_bytes(static_cast<unsigned char*>(dst->data()) + old, kBufferSize);
		dst->resize(old + (got > 0 ? got : 0));
		// a read that gives nothing without reaching the end would give nothing forever
		if (got <= 0 || m_error != VQ_FILE_NO_ERROR)
			break;
	}
}

void vq_file::copy_from(vq_file* src)
{
	while (!src->get_eof())
	{
		unsigned char b = 0;
		const int got = src->read_bytes(&b, 1);
		if (src->m_error != VQ_FILE_NO_ERROR || got <= 0)
			break;
		write_bytes(&b, 1);
	}
}

int vq_file::copy_bytes(vq_file* src, int count)
{
	unsigned char buffer[kBufferSize];
	int copied = 0;
	while (copied < count)
	{
		const int want = count - copied < kBufferSize ? count - copied : kBufferSize;
		const int got = src->read_bytes(buffer, want);
		const int written = got > 0 ? write_bytes(buffer, got) : 0;
		copied += written > 0 ? written : 0;
		if (written != want)
			return copied;
	}
	return count;
}

int vq_file::write_u16(unsigned v)
{
	const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
	return write_bytes(b, 2);
}

int vq_file::write_u32(uint32_t v)
{
	const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
	                            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
	return write_bytes(b, 4);
}

void vq_file::write_string(const char* s)
{
	for (;; ++s)
	{
		write_byte(static_cast<unsigned char>(*s));
		if (*s == 0)
			break;
	}
}

int vq_file::read_string(char* dst, int max, char delimiter)
{
	if (max < 1)
		return -1;
	for (int i = 0; i < max; ++i)
	{
		unsigned char b = 0;
		if (read_bytes(&b, 1) <= 0)
		{
			// the input ended before the delimiter
			dst[i] = 0;
			return -1;
		}
		dst[i] = static_cast<char>(b);
		if (dst[i] == delimiter)
		{
			dst[i] = 0;
			return i;
		}
	}
	dst[max - 1] = 0;
	return -1;
}

int vq_file::printf(const char* fmt, ...)
{
	char buffer[1000];
	va_list ap;
	va_start(ap, fmt);
	const int n = vsnprintf(buffer, sizeof(buffer), fmt, ap);
	va_end(ap);
	const int length = n < 0 ? 0 : (n < static_cast<int>(sizeof(buffer)) ? n : static_cast<int>(sizeof(buffer)) - 1);
	return write_bytes(buffer, length);
}

vq_file* get_buffered_file(vq_file* in)
{
	buffered_state* b = new (swf::SMH_DEFAULT) buffered_state();
	b->in = in;
	return new (swf::SMH_DEFAULT) vq_file(b, buf_read, buf_write, buf_seek, buf_seek_to_end, buf_tell, buf_get_eof,
	                                      buf_close);
}

} // namespace vqswf
