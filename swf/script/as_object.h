#ifndef VQSWF_SCRIPT_AS_OBJECT_H_INCLUDED
#define VQSWF_SCRIPT_AS_OBJECT_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/hash.h"
#include "swf/script/as_object_interface.h"
#include "swf/script/as_value.h"

namespace vqswf
{

class player;
class root;
class as_environment;
struct event_id;

//! A script object: members named without letter case, a constructor and a
//! prototype slot, the prototype link lookups follow, an instance link,
//! watches, and the collector's mark.
class as_object : public as_object_interface
{
public:
	//! Prototype links and nested member visits followed at most: a script can
	//! build chains of any length.
	static const int kMaxProtoChain = 256;

	struct as_watch
	{
		weak_ptr<as_function> m_func;
		as_value m_user_data;
	};

	explicit as_object(player* owner);
	~as_object() override;

	bool is(int class_id) const override { return class_id == CLASS_AS_OBJECT; }
	virtual const char* to_string() { return "[object Object]"; }
	virtual double to_number();
	virtual bool to_bool() { return true; }
	virtual const char* _typeof() { return "object"; }
	virtual bool set_member(const vq_stringi& name, const as_value& value);
	virtual bool get_member(const vq_stringi& name, as_value* value);
	virtual bool on_event(const event_id& id);
	virtual void enumerate(as_environment* env);
	virtual as_object* get_proto() { return m_proto.get_ptr(); }
	virtual bool watch(const vq_stringi& name, as_function* func, const as_value& user_data);
	virtual bool unwatch(const vq_stringi& name);
	virtual void clear_refs(hash<as_object*, bool>* visited, as_object* this_ptr);
	virtual void this_alive();
	virtual void alive() {}
	virtual void copy_to(as_object* target);
	virtual void dump(vq_string& prefix);
	virtual void dump();
	virtual root* get_root() const;
	virtual as_environment* get_environment() { return nullptr; }
	virtual void advance(float delta_seconds) {}
	virtual void notify_set_member(const vq_stringi& name, const as_value& value) {}

	//! Lets go of every member, slot and link: the player breaks the cycles
	//! that scripts left (a class's prototype holding its methods) this way
	//! when it goes.
	virtual void release_members();
	//! Releases values as members are released: by the outermost teardown in
	//! progress, one object at a time. Holders of values outside the member
	//! table (environments, functions, timers) free theirs through it, so that
	//! a list linked through them is not freed by one recursion per link.
	static void release_values(as_value* values, int count);

	//! Stores the member so that enumeration skips it.
	void builtin_member(const vq_stringi& name, as_value value);
	as_object* find_target(const as_value& value);
	as_object* create_proto(const as_value& constructor);
	bool is_instance_of(const as_function* ctor);
	void set_ctor(const as_value& ctor) { m_ctor = ctor; }
	bool get_ctor(as_value* ctor) const;
	//! The constructor as a function, or null (get_ctor's test).
	as_function* get_ctor_function() const { return m_ctor.to_function(); }
	void set_proto(as_object* proto) { m_proto = proto; }

	void set_instance(as_object* object) { m_instance = object; }
	as_object* get_instance() const { return m_instance.get_ptr(); }
	// the names the stand-ins of the player use
	void set_this(as_object* object) { set_instance(object); }
	as_object* get_this() const { return get_instance(); }

	player* get_player() const;
	as_object* get_global() const;
	//! The own member table, in its slot order.
	const stringi_hash<as_value>& get_members() const { return m_members; }
	//! Gives an own member the flags set_flags | (old & ~clear_flags); false
	//! when the object has no such member.
	bool set_member_flags(const vq_stringi& name, int set_flags, int clear_flags);
	//! The same for every own member.
	void set_all_member_flags(int set_flags, int clear_flags);
	//! Whether the own member table has the name (no prototype, no built-ins).
	bool has_own_member(const vq_stringi& name) const { return m_members.find_index(name) >= 0; }
	typedef stringi_hash<as_value>::entry member_entry;
	//! The own member get_member_default answers the name with, when that is a
	//! plain value (no getter) that no built-in hides; else null. The entry
	//! stays the answer while the lookup epoch stands still.
	const member_entry* plain_own_entry(const vq_stringi& name) const;

	int get_collector_mark() const { return m_gc_mark; }
	void set_collector_mark(int mark) { m_gc_mark = mark; }

protected:
	// What the destructor and release_members do (not virtual: destructors call it).
	void release_members_now();

	//! Adds to found every object this one holds outside its member table, so
	//! that the collector's mark and cut walk the same links: a cycle through
	//! a constructor or prototype slot would otherwise outlive its player.
	//! With cut set, a reference to cut is dropped instead of added.
	virtual void held_objects(as_object* cut, array<as_object*>& found);
	//! The same for one value: a reference to cut becomes undefined.
	static void held_value(as_value& value, as_object* cut, array<as_object*>& found);
	//! Adds to found what only the collector's mark follows (a clip's display
	//! list); called once a pass, when the object is first marked.
	virtual void alive_children(array<as_object*>& found) {}

	//! This class's own lookup: built-ins, table, "prototype", then the chain.
	bool get_member_default(const vq_stringi& name, as_value* value);

	stringi_hash<as_value> m_members;
	as_value m_ctor;
	as_value m_prototype;
	stringi_hash<as_watch>* m_watch = nullptr;
	weak_ptr<as_object> m_instance;
	smart_ptr<as_object> m_proto;
	weak_ptr<player> m_player;
	int m_gc_mark = 0;
	uint32_t m_clear_stamp = 0;
};

// The built-in Object methods and the global Object constructor.
void as_object_addproperty(const fn_call& fn);
void as_object_registerclass(const fn_call& fn);
void as_object_hasownproperty(const fn_call& fn);
void as_object_watch(const fn_call& fn);
void as_object_unwatch(const fn_call& fn);
void as_object_add_event_listener(const fn_call& fn);
void as_object_dump(const fn_call& fn);
void as_global_object_ctor(const fn_call& fn);
//! Fills the shared Object method table.
void as_object_init_builtins();

} // namespace vqswf

#endif
