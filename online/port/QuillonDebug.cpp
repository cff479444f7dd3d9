#include "online/port/QuillonDebug.h"

#include "online/port/QuillonPort.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

QUILLON_NAMESPACE_BEGIN

namespace
{
std::atomic<bool> g_enabled{true};
FILE* fp_send = nullptr;
FILE* fp_recv = nullptr;

// The message buffer of QL_DEBUG_OUT: when it fills, what it holds is printed and
// it starts over, so a message of any length comes out whole.
class DebugLine
{
public:
	DebugLine() { m_text[0] = 0; }
	~DebugLine() { flush(); }
	void append(const char* s)
	{
		while (*s)
		{
			if (m_length == kQlDebugBufferSize - 1)
				flush();
			m_text[m_length++] = *s++;
			m_text[m_length] = 0;
		}
	}
	void append(char c)
	{
		const char s[2] = {c, 0};
		append(s);
	}
	int written() const { return m_total + m_length; }
	void flush()
	{
		if (m_length)
			std::printf("%s", m_text);
		m_total += m_length;
		m_length = 0;
		m_text[0] = 0;
	}

private:
	char m_text[kQlDebugBufferSize];
	int m_length = 0;
	int m_total = 0;
};

void saveLog(FILE* f, const char* data, int length)
{
	if (f && data && length > 0)
		std::fwrite(data, 1, static_cast<size_t>(length), f);
}

void closeLog(FILE*& f)
{
	if (f)
		std::fclose(f);
	f = nullptr;
}
} // namespace

int QL_DEBUG_FORMAT(const char* format, ...)
{
	// with the traces off nothing is formatted either
	if (!format || !g_enabled.load(std::memory_order_relaxed))
		return 0;
	DebugLine line;
	va_list args;
	va_start(args, format);
	for (const char* p = format; *p; ++p)
	{
		if (*p != '%')
		{
			line.append(*p);
			continue;
		}
		const char c = *++p;
		if (!c)
			break;
		if (c == 'd')
		{
			char number[12];
			line.append(QL_API_ITOA(va_arg(args, int), number, 10));
		}
		else if (c == 's')
		{
			const char* s = va_arg(args, const char*);
			if (s)
				line.append(s);
		}
		else
			--p; // the '%' is dropped and the character read again as an ordinary one
	}
	va_end(args);
	line.flush();
	return line.written();
}

int QL_DEBUG_OUT(const char* text)
{
	if (!text || !g_enabled.load(std::memory_order_relaxed))
		return 0;
	std::printf("%s", text);
	return static_cast<int>(std::strlen(text));
}

std::string QL_DEBUG_SHOWN(const std::string& text) { return text.size() > 512 ? text.substr(0, 512) : text; }

void QL_DEBUG_INIT() {}
void QL_DEBUG_FINALIZE() {}

void QL_DEBUG_OPEN_SENDDATA_LOG() { fp_send = std::fopen("log_send.txt", "wt"); }
void QL_DEBUG_OPEN_RECVDATA_LOG() { fp_recv = std::fopen("log_recv.txt", "wt"); }
void QL_DEBUG_SAVE_SENDDATA_LOG(const char* data, int length) { saveLog(fp_send, data, length); }
void QL_DEBUG_SAVE_RECVDATA_LOG(const char* data, int length) { saveLog(fp_recv, data, length); }
void QL_DEBUG_CLOSE_SENDDATA_LOG() { closeLog(fp_send); }
void QL_DEBUG_CLOSE_RECVDATA_LOG() { closeLog(fp_recv); }

void QL_DEBUG_SET_ENABLED(bool on) { g_enabled.store(on, std::memory_order_relaxed); }

void QL_DEBUG_PRINTF(const char* format, ...)
{
	if (!g_enabled.load(std::memory_order_relaxed))
		return;
	va_list args;
	va_start(args, format);
	std::vprintf(format, args);
	va_end(args);
}

QUILLON_NAMESPACE_END
