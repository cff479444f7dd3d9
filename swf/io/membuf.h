#ifndef VQSWF_IO_MEMBUF_H_INCLUDED
#define VQSWF_IO_MEMBUF_H_INCLUDED

namespace vqswf
{

class vq_string;

//! The player's growable byte buffer: capacity in steps of 256 bytes, or a
//! read-only view on bytes that belong to someone else.
class membuf
{
public:
	enum read_only_enum
	{
		READ_ONLY
	};

	membuf();
	membuf(read_only_enum, const void* data, int size);
	membuf(const void* data, int size);
	explicit membuf(const vq_string& text);
	membuf(const membuf& other);
	~membuf();

	membuf& operator=(const membuf& other);
	bool operator==(const membuf& other) const;
	bool operator!=(const membuf& other) const { return !(*this == other); }

	int size() const { return m_size; }
	int capacity() const { return m_capacity; }
	const void* data() const { return m_data; }
	void* data() { return m_data; }
	bool is_read_only() const { return m_read_only; }

	//! Negative sizes are refused (false).
	bool resize(int n);
	void append(unsigned char byte);
	void append(const void* data, int size);
	void append(const vq_string& text);
	void append(const membuf& other);
	//! Reallocates to exactly the size (0 frees the block).
	void shrink();

private:
	// A view that is about to change becomes an owned copy first, so the
	// viewed bytes are never written beyond, moved or freed.
	void own();

	int m_size = 0;
	int m_capacity = 0;
	unsigned char* m_data = nullptr;
	bool m_read_only = false;
};

} // namespace vqswf

#endif
