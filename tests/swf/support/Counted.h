#ifndef KV_TESTS_SWF_COUNTED_H_INCLUDED
#define KV_TESTS_SWF_COUNTED_H_INCLUDED

// An element type that counts its lives, so container tests can see every
// construction, copy and destruction.
struct Counted
{
	static int Live;
	static int Constructed;
	static int Destroyed;
	static void reset() { Live = Constructed = Destroyed = 0; }

	Counted()
	{
		++Live;
		++Constructed;
	}
	Counted(int v)
	    : Value(v)
	{
		++Live;
		++Constructed;
	}
	Counted(const Counted& o)
	    : Value(o.Value)
	{
		++Live;
		++Constructed;
	}
	Counted& operator=(const Counted& o)
	{
		Value = o.Value;
		return *this;
	}
	~Counted()
	{
		--Live;
		++Destroyed;
		Value = -999;
	}
	bool operator==(const Counted& o) const { return Value == o.Value; }

	int Value = 0;
};

#endif
