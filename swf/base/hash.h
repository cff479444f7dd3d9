#ifndef VQSWF_BASE_HASH_H_INCLUDED
#define VQSWF_BASE_HASH_H_INCLUDED

#include "swf/base/SwfMemory.h"
#include "swf/base/lookup_epoch.h"
#include "swf/base/storage_meter.h"
#include "swf/base/vq_string.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace vqswf
{

//! Hashes the key's bytes as they lie in memory, last byte first (sdbm).
template <class T>
struct fixed_size_hash
{
	uint32_t operator()(const T& data) const
	{
		const unsigned char* p = reinterpret_cast<const unsigned char*>(&data);
		uint32_t h = 5381;
		for (int i = static_cast<int>(sizeof(T)) - 1; i >= 0; --i)
			h = h * 65599 + p[i];
		return h;
	}
};

template <class T>
struct string_hash_functor
{
	uint32_t operator()(const T& data) const { return data.get_hash(); }
};

template <class T>
struct stringi_hash_functor
{
	uint32_t operator()(const T& data) const { return data.get_hashi(); }
};

//! Whether two keys are the same key; the table compares them only when
//! their hashes are equal.
template <class K>
struct hash_key_equal
{
	static bool same(const K& a, const K& b) { return a == b; }
};

//! Names without letter case: a matching hash nearly always means the same
//! bytes, so those are compared first and the case-folding compare takes over
//! only from the first byte that differs (the bytes before it are equal in
//! any case).
template <>
struct hash_key_equal<vq_stringi>
{
	static bool same(const vq_stringi& a, const vq_stringi& b)
	{
		// a key looked up is mostly a copy of the stored one's storage
		if (a.same_storage(b))
			return true;
		const char* p = a.c_str();
		const char* q = b.c_str();
		for (;; ++p, ++q)
		{
			if (*p != *q)
				return vq_string::stricmp(p, q) == 0;
			if (*p == 0)
				return true;
		}
	}
};

//! The player's associative table: open addressing with the collision chains
//! threaded through one power-of-two slot array, each chain's head in its home
//! slot. One block from the SWF hooks; no entry is allocated on its own.
//! Adding, erasing, moving entries and freeing the block move the lookup
//! epoch (lookup_epoch.h); writing a value in place does not.
template <class K, class V, class F = fixed_size_hash<K> >
class hash
{
public:
	struct entry
	{
		entry(const K& key, const V& value, int next, int hash_value)
		    : link(next + 2), hash_value(static_cast<uint32_t>(hash_value)), first(key), second(value)
		{
		}
		entry(const entry& other) = default;

		//! -2 empty, -1 last of its chain, otherwise the slot of the next entry.
		int next_in_chain() const { return link - 2; }
		void set_next_in_chain(int next) { link = next + 2; }
		bool is_empty() const { return link == 0; }
		bool is_tombstone() const { return !is_empty() && hash_value == kTombstone; }
		bool is_live() const { return !is_empty() && hash_value != kTombstone; }
		void clear()
		{
			first.~K();
			second.~V();
			link = 0;
			hash_value = 0;
		}

		// The next slot of the chain, plus 2: a zero-filled block starts with
		// every slot empty, so a new table writes nothing before its first entry.
		int link;
		uint32_t hash_value;
		K first;
		V second;
	};

	class iterator
	{
	public:
		iterator(const hash* owner, int index)
		    : m_owner(owner), m_index(index)
		{
		}
		entry& operator*() const { return m_owner->slot(m_index); }
		entry* operator->() const { return &m_owner->slot(m_index); }
		iterator& operator++()
		{
			m_index = m_owner->next_live(m_index + 1);
			return *this;
		}
		bool operator==(const iterator& other) const
		{
			return m_owner == other.m_owner && (at_end() ? other.at_end() : m_index == other.m_index);
		}
		bool operator!=(const iterator& other) const { return !(*this == other); }
		bool at_end() const { return !m_owner->m_table || m_index > m_owner->m_table->size_mask; }
		int get_index() const { return m_index; }

	private:
		const hash* m_owner;
		int m_index;
	};
	typedef iterator const_iterator;

	hash() {}
	hash(const hash& other)
	{
		for (iterator it = other.begin(); it != other.end(); ++it)
			add(it->first, it->second);
	}
	hash& operator=(const hash& other)
	{
		if (this != &other)
		{
			clear();
			for (iterator it = other.begin(); it != other.end(); ++it)
				add(it->first, it->second);
		}
		return *this;
	}
	~hash() { clear(); }

	//! Inserts without looking for the key first.
	void add(const K& key, const V& value)
	{
		if (!m_table || m_table->entry_count * 3 > capacity() * 2)
		{
			// the key or value may live in this table's block
			const K k(key);
			const V v(value);
			set_raw_capacity(m_table ? capacity() * 2 : 8);
			insert(k, v);
			return;
		}
		insert(key, value);
	}

	void set(const K& key, const V& value)
	{
		const int index = find_index(key);
		if (index >= 0)
			slot(index).second = value;
		else
			add(key, value);
	}

	bool get(const K& key, V* out) const
	{
		const int index = find_index(key);
		if (index < 0)
			return false;
		if (out)
			*out = slot(index).second;
		return true;
	}

	//! The value stored under the key, or null: valid until the table changes.
	V* find_value(const K& key) const
	{
		const int index = find_index(key);
		return index >= 0 ? &slot(index).second : nullptr;
	}

	int find_index(const K& key) const
	{
		if (!m_table)
			return -1;
		const uint32_t h = adjusted_hash(key);
		const int mask = m_table->size_mask;
		int index = static_cast<int>(h & static_cast<uint32_t>(mask));
		const entry* e = &slot(index);
		if (e->is_empty())
			return -1;
		if (e->is_live() && static_cast<int>(e->hash_value & static_cast<uint32_t>(mask)) != index)
			return -1;
		for (;;)
		{
			if (e->hash_value == h && hash_key_equal<K>::same(e->first, key))
				return index;
			index = e->next_in_chain();
			if (index == -1)
				return -1;
			e = &slot(index);
		}
	}

	void erase(const K& key)
	{
		const int index = find_index(key);
		if (index < 0 || !m_table || index > m_table->size_mask)
			return;
		lookup_shape_changed();
		entry& e = slot(index);
		const int home = static_cast<int>(e.hash_value & static_cast<uint32_t>(m_table->size_mask));
		if (index != home)
		{
			int prev = home;
			while (slot(prev).next_in_chain() != index)
				prev = slot(prev).next_in_chain();
			slot(prev).set_next_in_chain(e.next_in_chain());
			empty_slot(index);
		}
		else if (e.next_in_chain() == -1)
			empty_slot(index);
		else
		{
			// a removed head keeps its link so that the rest of its chain stays reachable
			e.first.~K();
			e.second.~V();
			e.hash_value = kTombstone;
		}
		--m_table->entry_count;
	}

	void clear()
	{
		if (!m_table)
			return;
		lookup_shape_changed();
		for (int i = 0; i <= m_table->size_mask; ++i)
		{
			entry& e = slot(i);
			if (e.is_live())
				e.clear();
		}
		storage_changed(-static_cast<int64_t>(block_size(capacity())));
		SwfFree(m_table);
		m_table = nullptr;
	}

	void set_raw_capacity(int requested)
	{
		if (requested <= 0)
		{
			clear();
			return;
		}
		const int new_capacity = capacity_for(requested);
		if (m_table && capacity() == new_capacity)
			return;
		rebuild(new_capacity);
	}

	void reserve(int n)
	{
		const int count = m_table ? (n > m_table->entry_count ? n : m_table->entry_count) : n;
		set_raw_capacity(count * 3 / 2);
	}

	int size() const { return m_table ? m_table->entry_count : 0; }
	bool is_empty() const { return size() == 0; }
	//! Slots of the table, 0 with no block.
	int capacity() const { return m_table ? m_table->size_mask + 1 : 0; }

	iterator begin() const { return iterator(this, m_table ? next_live(0) : 0); }
	iterator end() const { return iterator(this, m_table ? m_table->size_mask + 1 : 0); }
	entry& slot(int index) const { return entries()[index]; }

private:
	static const uint32_t kTombstone = 0xFFFFFFFFu;

	// The block holds the counts, the slots and, after them, one bit a slot
	// set while the slot is in use (live or tombstone), so the probe for a
	// free slot steps over long runs of used ones a word at a time.
	struct table
	{
		int entry_count;
		int size_mask;
	};
	static size_t entries_offset() { return (sizeof(table) + alignof(entry) - 1) & ~(alignof(entry) - 1); }
	static size_t used_offset(int capacity)
	{
		const size_t end = entries_offset() + sizeof(entry) * static_cast<size_t>(capacity);
		return (end + alignof(uint64_t) - 1) & ~(alignof(uint64_t) - 1);
	}
	static size_t block_size(int capacity)
	{
		return used_offset(capacity) + sizeof(uint64_t) * static_cast<size_t>((capacity + 63) / 64);
	}

	entry* entries() const { return reinterpret_cast<entry*>(reinterpret_cast<char*>(m_table) + entries_offset()); }
	uint64_t* used() const
	{
		return reinterpret_cast<uint64_t*>(reinterpret_cast<char*>(m_table) + used_offset(m_table->size_mask + 1));
	}
	void mark_used(int index) { used()[index >> 6] |= uint64_t(1) << (index & 63); }
	void empty_slot(int index)
	{
		slot(index).clear();
		used()[index >> 6] &= ~(uint64_t(1) << (index & 63));
	}

	// The first empty slot after index, wrapping; index itself when there is none.
	int find_blank(int index) const
	{
		const int mask = m_table->size_mask;
		const int capacity = mask + 1;
		const uint64_t* bits = used();
		int at = (index + 1) & mask;
		for (int remaining = capacity - 1; remaining > 0;)
		{
			// the slots from at to the end of its word or of the table
			const int word_end = (at | 63) + 1 < capacity ? (at | 63) + 1 : capacity;
			const int span = word_end - at < remaining ? word_end - at : remaining;
			uint64_t free_bits = ~bits[at >> 6] >> (at & 63);
			if (span < 64)
				free_bits &= (uint64_t(1) << span) - 1;
			for (; free_bits; free_bits &= free_bits - 1)
			{
				const int found = at + __builtin_ctzll(free_bits);
				// a slot emptied through entry::clear alone still shows as used
				if (slot(found).is_empty())
					return found;
			}
			remaining -= span;
			at = (at + span) & mask;
		}
		return index;
	}

	static uint32_t adjusted_hash(const K& key)
	{
		const uint32_t h = F()(key);
		// no live entry may look like a tombstone
		return h == kTombstone ? 0xFFFF7FFFu : h;
	}

	static int capacity_for(int requested)
	{
		if (requested <= 8)
			return 8;
		const float bits = static_cast<float>(std::log2(static_cast<double>(static_cast<float>(requested - 1))) + 1.0);
		int exponent = static_cast<int>(bits);
		if (exponent > 30)
			exponent = 30;
		const int capacity = 1 << exponent;
		return capacity < 8 ? 8 : capacity;
	}

	int next_live(int index) const
	{
		while (index <= m_table->size_mask && !slot(index).is_live())
			++index;
		return index;
	}

	// Builds a new block of the given capacity and re-adds the live entries in
	// ascending slot order; tombstones are dropped.
	void rebuild(int new_capacity)
	{
		lookup_shape_changed();
		table* old = m_table;
		storage_changed(static_cast<int64_t>(block_size(new_capacity)) -
		                static_cast<int64_t>(old ? block_size(old->size_mask + 1) : 0));
		m_table = static_cast<table*>(SwfAlloc(static_cast<unsigned>(block_size(new_capacity)), swf::SMH_DEFAULT));
		m_table->entry_count = 0;
		m_table->size_mask = new_capacity - 1;
		if (!old)
			return;
		entry* old_entries = reinterpret_cast<entry*>(reinterpret_cast<char*>(old) + entries_offset());
		for (int i = 0; i <= old->size_mask; ++i)
		{
			entry& e = old_entries[i];
			if (!e.is_live())
				continue;
			add(e.first, e.second);
			e.clear();
		}
		SwfFree(old);
	}

	void insert(const K& key, const V& value)
	{
		lookup_shape_changed();
		const uint32_t h = adjusted_hash(key);
		const int mask = m_table->size_mask;
		const int index = static_cast<int>(h & static_cast<uint32_t>(mask));
		entry& n = slot(index);
		if (n.is_empty())
		{
			new (&n) entry(key, value, -1, static_cast<int>(h));
			mark_used(index);
			++m_table->entry_count;
			return;
		}
		if (n.is_tombstone())
		{
			new (&n) entry(key, value, n.next_in_chain(), static_cast<int>(h));
			++m_table->entry_count;
			return;
		}
		const int blank = find_blank(index);
		if (blank == index)
		{
			// Tombstones fill every free slot: rebuild at the same capacity,
			// which drops them, and insert into the clean table.
			const K k(key);
			const V v(value);
			rebuild(capacity());
			insert(k, v);
			return;
		}
		const int natural = static_cast<int>(n.hash_value & static_cast<uint32_t>(mask));
		if (natural != index)
		{
			int prev = natural;
			while (slot(prev).next_in_chain() != index)
				prev = slot(prev).next_in_chain();
			slot(prev).set_next_in_chain(blank);
		}
		new (&slot(blank)) entry(n);
		mark_used(blank);
		n.first = key;
		n.second = value;
		n.set_next_in_chain(natural == index ? blank : -1);
		n.hash_value = h;
		++m_table->entry_count;
	}

	table* m_table = nullptr;
};

template <class V>
class string_hash : public hash<vq_string, V, string_hash_functor<vq_string> >
{
};

template <class V>
class stringi_hash : public hash<vq_stringi, V, stringi_hash_functor<vq_stringi> >
{
};

} // namespace vqswf

#endif
