#ifndef RUV_CORE_LIST_H_INCLUDED
#define RUV_CORE_LIST_H_INCLUDED

#include "engine/core/ruvMemory.h"
#include "engine/core/ruvTypes.h"

#include <new>

namespace ruv
{
namespace core
{

//! The engine's doubly linked list of values. Each element lives in a node of
//! its own; the list owns its nodes (not what pointer elements point to).
template <class T>
class list
{
private:
	struct SKListNode
	{
		explicit SKListNode(const T& e) : next(nullptr), prev(nullptr), element(e) {}

		SKListNode* next;
		SKListNode* prev;
		T element;
	};

public:
	class ConstIterator;

	//! A position in the list: a node, or null for the end in either direction.
	class Iterator
	{
	public:
		Iterator() : Current(nullptr) {}

		Iterator& operator++()
		{
			Current = Current->next;
			return *this;
		}
		Iterator& operator--()
		{
			Current = Current->prev;
			return *this;
		}
		Iterator operator++(int)
		{
			Iterator tmp = *this;
			Current = Current->next;
			return tmp;
		}
		Iterator operator--(int)
		{
			Iterator tmp = *this;
			Current = Current->prev;
			return tmp;
		}

		bool operator==(const Iterator& other) const { return Current == other.Current; }
		bool operator!=(const Iterator& other) const { return Current != other.Current; }

		T& operator*() { return Current->element; }
		T* operator->() { return &Current->element; }

	private:
		explicit Iterator(SKListNode* begin) : Current(begin) {}

		SKListNode* Current;

		friend class list<T>;
		friend class ConstIterator;
	};

	class ConstIterator
	{
	public:
		ConstIterator() : Current(nullptr) {}
		ConstIterator(const Iterator& iter) : Current(iter.Current) {}

		ConstIterator& operator++()
		{
			Current = Current->next;
			return *this;
		}
		ConstIterator& operator--()
		{
			Current = Current->prev;
			return *this;
		}
		ConstIterator operator++(int)
		{
			ConstIterator tmp = *this;
			Current = Current->next;
			return tmp;
		}
		ConstIterator operator--(int)
		{
			ConstIterator tmp = *this;
			Current = Current->prev;
			return tmp;
		}

		bool operator==(const ConstIterator& other) const { return Current == other.Current; }
		bool operator!=(const ConstIterator& other) const { return Current != other.Current; }

		const T& operator*() const { return Current->element; }
		const T* operator->() const { return &Current->element; }

	private:
		explicit ConstIterator(const SKListNode* begin) : Current(begin) {}

		const SKListNode* Current;

		friend class list<T>;
	};

	list() : first(nullptr), last(nullptr), size_(0) {}

	//! Appends a copy of each of other's elements, first to last.
	list(const list& other) : first(nullptr), last(nullptr), size_(0)
	{
		for (const SKListNode* n = other.first; n; n = n->next)
			push_back(n->element);
	}

	list& operator=(const list& other)
	{
		if (this == &other)
			return *this;
		clear();
		for (const SKListNode* n = other.first; n; n = n->next)
			push_back(n->element);
		return *this;
	}

	~list() { clear(); }

	u32 size() const { return size_; }
	bool empty() const { return first == nullptr; }

	//! Releases every node, first to last.
	void clear()
	{
		while (first)
		{
			SKListNode* next = first->next;
			delete first;
			first = next;
		}
		last = nullptr;
		size_ = 0;
	}

	//! Appends a node holding a copy of element.
	void push_back(const T& element)
	{
		SKListNode* node = new (EMH_DEFAULT) SKListNode(element);
		++size_;
		if (!first)
			first = node;
		node->prev = last;
		if (last)
			last->next = node;
		last = node;
	}

	Iterator begin() { return Iterator(first); }
	ConstIterator begin() const { return ConstIterator(first); }
	Iterator end() { return Iterator(nullptr); }
	ConstIterator end() const { return ConstIterator(nullptr); }
	Iterator getLast() { return Iterator(last); }
	ConstIterator getLast() const { return ConstIterator(last); }

	//! Unlinks and releases the node at it, which must be a node of this list;
	//! returns the position after it.
	Iterator erase(Iterator& it)
	{
		SKListNode* node = it.Current;
		Iterator next(node->next);

		if (node == first)
			first = node->next;
		else
			node->prev->next = node->next;

		if (node == last)
			last = node->prev;
		else
			node->next->prev = node->prev;

		delete node;
		it.Current = nullptr;
		--size_;
		return next;
	}

private:
	SKListNode* first;
	SKListNode* last;
	u32 size_;
};

} // namespace core
} // namespace ruv

#endif
