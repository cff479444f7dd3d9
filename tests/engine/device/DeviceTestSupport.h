#ifndef KV_TESTS_ENGINE_DEVICE_SUPPORT_H_INCLUDED
#define KV_TESTS_ENGINE_DEVICE_SUPPORT_H_INCLUDED

// What the device tests share: a receiver that records every event it is given
// (log lines included, through an installed logger), and a game application
// that records the device's calls.

#include "engine/core/ruvMemory.h"
#include "engine/device/IDeviceApplication.h"
#include "engine/os/IEventReceiver.h"
#include "engine/os/CLogger.h"
#include "engine/os/os.h"

#include <ostream>
#include <string>
#include <vector>

namespace kvtest
{

class Recorder : public ruv::IEventReceiver
{
public:
	bool OnEvent(const ruv::SEvent& event) override
	{
		if (event.EventType == ruv::EET_LOG_TEXT_EVENT)
		{
			Logs.push_back(event.LogEvent.Text);
			return true; // keep the test output quiet
		}
		Events.push_back(event);
		return AbsorbOthers;
	}

	bool logged(const std::string& text) const
	{
		for (const auto& l : Logs)
			if (l == text)
				return true;
		return false;
	}

	std::vector<ruv::SEvent> Events;
	std::vector<std::string> Logs;
	bool AbsorbOthers = false;
};

//! Installs a logger for the test's life, as a program would before making its
//! device; the device points it at its user receiver.
class InstalledLogger
{
public:
	InstalledLogger() : Logger(new (ruv::EMH_DEFAULT) ruv::CLogger(nullptr))
	{
		ruv::os::Printer::Logger = Logger;
	}
	~InstalledLogger()
	{
		if (ruv::os::Printer::Logger == Logger)
			ruv::os::Printer::Logger = nullptr;
		Logger->drop();
	}

	ruv::CLogger* Logger;
};

struct AppCall
{
	std::string what;
	float x, y;
	long id;
	bool pressed;

	bool operator==(const AppCall& o) const
	{
		return what == o.what && x == o.x && y == o.y && id == o.id && pressed == o.pressed;
	}
};

inline std::ostream& operator<<(std::ostream& os, const AppCall& c)
{
	return os << c.what << "(" << c.x << ", " << c.y << ", id " << c.id << ", " << (c.pressed ? "down" : "up") << ")";
}

class RecordingApplication : public ruv::IDeviceApplication
{
public:
	RecordingApplication() { ruv::setDeviceApplication(this); }
	~RecordingApplication() override { ruv::setDeviceApplication(nullptr); }

	void Pause() override { Calls.push_back({"Pause", 0, 0, 0, false}); }
	void touchBegan(ruv::s16 x, ruv::s16 y, long id) override { Calls.push_back({"began", (float)x, (float)y, id, true}); }
	void touchMoved(ruv::s16 x, ruv::s16 y, long id) override { Calls.push_back({"moved", (float)x, (float)y, id, true}); }
	void touchEnded(ruv::s16 x, ruv::s16 y, long id) override { Calls.push_back({"ended", (float)x, (float)y, id, false}); }
	void handleTouchVido(ruv::f32 x, ruv::f32 y, bool pressed) override { Calls.push_back({"vido", x, y, 0, pressed}); }

	std::vector<AppCall> Calls;
};

} // namespace kvtest

#endif
