#include "game/net/CWlanRiruPre.h"

Comms::~Comms() {}

void Comms::update() { ++Updates; }

void Comms::DiscoverServers() { Discovering = true; }

void Comms::StartServer(bool) { Hosting = true; }

void Comms::StartClient() { Hosting = false; }

const char* Comms::GetLocalDeviceName() { return "Kelvara"; }

CWlanRiruPre::~CWlanRiruPre() {}
