// Serves the web build's site on 127.0.0.1 until Ctrl+C, and prints where its pages are.
//
//   node serve.mjs SITE_FOLDER [PAGE] [--port N]
//
// Port 8080 unless another is asked for; when it is taken, any free port.
import { serve } from './server.mjs';

const args = process.argv.slice(2);
const site = args[0];
let page = 'norvax.html';
let port = 8080;
for (let i = 1; i < args.length; i++) {
    if (args[i] === '--port' && i + 1 < args.length && /^[0-9]{1,5}$/.test(args[i + 1]) && Number(args[i + 1]) < 65536) {
        port = Number(args[++i]);
    } else if (/\.html$/.test(args[i])) {
        page = args[i];
    } else {
        process.stderr.write(args[i] + ': not an option of serve (it knows PAGE.html and --port N)\n');
        process.exit(2);
    }
}
if (!site) {
    process.stderr.write('usage: serve.mjs SITE_FOLDER [PAGE] [--port N]\n');
    process.exit(2);
}

async function start() {
    try {
        return await serve(site, port);
    } catch (error) {
        if (error.code !== 'EADDRINUSE') {
            throw error;
        }
        process.stderr.write('port ' + port + ' is taken; serving on another\n');
        return serve(site, 0);
    }
}

start().then((server) => {
    process.stdout.write('Serving ' + site + ' on 127.0.0.1 only. Open:\n  ' + server.url + page + '\n' +
        '  (the boot screen: ' + server.url + 'norvax.html, the showcase: ' + server.url + 'showcase.html)\n' +
        'Ctrl+C stops serving.\n');
    const stop = () => {
        server.close();
        server.closeAllConnections();
        process.stdout.write('\nStopped serving.\n');
        process.exit(0);
    };
    process.on('SIGINT', stop);
    process.on('SIGTERM', stop);
}, (error) => {
    process.stderr.write(error.message + '\n');
    process.exit(2);
});
