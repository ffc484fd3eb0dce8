// A slow link emulated by the browser on every target: the page, its
// dedicated workers and its service worker. The page's own conditions do
// not reach the service worker, which fetches most of the bytes on a
// static host, nor the program's worker.

export const LINKS = {
  '1.6 Mbit/s, 150 ms': { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 },
  '400 kbit/s, 400 ms': { latency: 400, downloadThroughput: 400e3 / 8, uploadThroughput: 400e3 / 8 },
};

async function emulate(session, conditions) {
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', { offline: false, ...conditions });
}

// Throttles `page`, and every worker and service worker that starts from
// now on in the browser of `page`, each before it runs. A dedicated worker
// is told so as soon as it is attached, before the driver lets it start. A
// service worker, which the driver does not keep attached, is attached to
// a session of this function's own that holds it at its start until it is
// throttled. Resolves to a function that stops throttling new targets.
export async function throttleEverywhere(page, conditions) {
  const browser = page.browser();
  const connection = page._client().connection();
  // Any target attached: a worker, a frame, a tab (which has no network
  // of its own and refuses).
  const onSession = (session) => { emulate(session, conditions).catch(() => {}); };
  connection.on('sessionattached', onSession);
  const own = await browser.target().createCDPSession();
  own.on('Target.attachedToTarget', async ({ sessionId, targetInfo, waitingForDebugger }) => {
    const session = connection.session(sessionId);
    if (!session) return;
    if (targetInfo.type === 'service_worker') await emulate(session, conditions).catch(() => {});
    if (waitingForDebugger) await session.send('Runtime.runIfWaitingForDebugger').catch(() => {});
  });
  await own.send('Target.setAutoAttach', {
    autoAttach: true, waitForDebuggerOnStart: true, flatten: true,
    filter: [{ type: 'service_worker' }],
  });
  await emulate(page._client(), conditions);
  return () => {
    connection.off('sessionattached', onSession);
    own.detach().catch(() => {});
  };
}
