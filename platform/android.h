#pragma once
// The Java bridge (namespace android), answered from the device profile and the host machine.
// Classes it knows: the engine's player class (kEnginePlayerClass, "currentActivity"),
// android.app.Activity / android.content.Context (getSystemService("phone"|"activity"),
// TELEPHONY_SERVICE, ACTIVITY_SERVICE), android.telephony.TelephonyManager
// (getSimCountryIso, getNetworkCountryIso), android.app.ActivityManager (getMemoryInfo,
// getMemoryClass), android.app.ActivityManager$MemoryInfo (availMem, totalMem, threshold,
// lowMemory), java.lang.Runtime (getRuntime, maxMemory, totalMemory, freeMemory),
// java.util.Locale (getDefault, getCountry, getLanguage), android.os.Build$VERSION (SDK_INT,
// RELEASE), android.os.Build (MANUFACTURER, MODEL) and com.tarnwick.utilities.Utilties.
#include "platform/android/AndroidJavaClass.h"
#include "platform/android/AndroidJavaException.h"
#include "platform/android/AndroidJavaObject.h"
#include "platform/android/DefaultLocale.h"
#include "platform/android/DeviceProfile.h"
#include "platform/android/EnginePlayer.h"
#include "platform/android/HostMemory.h"
