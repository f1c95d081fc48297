#pragma once
// The hosted app services (namespace app_services): the dependency check, analytics and the
// remote-config client, with the task type their asynchronous calls return.
#include "platform/app_services/Analytics.h"
#include "platform/app_services/App.h"
#include "platform/app_services/ConfigDefault.h"
#include "platform/app_services/ConfigInfo.h"
#include "platform/app_services/ConfigValue.h"
#include "platform/app_services/DateTime.h"
#include "platform/app_services/InvariantNumber.h"
#include "platform/app_services/Parameter.h"
#include "platform/app_services/RemoteConfig.h"
#include "platform/app_services/ServiceError.h"
#include "platform/app_services/Task.h"
