#include "platform/legal/LeitorECD.h"

namespace zorv {

struct LeitorECDPrivado {
    QString caminho;
};

namespace ecd {
TRegistroI155 LerI155(const QStringList &) { return {}; }
} // namespace ecd

qsizetype LinhaECD::numeroCampos() const { return 0; }
QByteArrayView LinhaECD::campoBytes(qsizetype) const { return {}; }
QString LinhaECD::campo(qsizetype) const { return {}; }
QStringList LinhaECD::campos() const { return {}; }
QString LinhaECD::texto() const { return {}; }
void LinhaECD::dividir() const {}

LeitorECD::LeitorECD(const QString &caminho) : d(std::make_unique<LeitorECDPrivado>()) { d->caminho = caminho; }
LeitorECD::~LeitorECD() = default;
const QString &LeitorECD::caminho() const noexcept { return d->caminho; }
void LeitorECD::percorrerLinhas(const std::function<bool(const LinhaECD &)> &) {}
void LeitorECD::percorrer(const std::function<bool(qint64, const QStringList &)> &) {}
QList<TPeriodoBloco> LeitorECD::lerBlocos(const ProgressoLeituraECD &) { return {}; }
void LeitorECD::lerContas(TDictionaryQZM<TRegistroI050> &, QStringList &, const ProgressoLeituraECD &) {}
bool LeitorECD::ArquivoEstaAssinado(const QString &) { return false; }
void LeitorECD::LerDadosArquivo(const QString &, QString &prCnpj, QString &prDataInicial, QString &prDataFinal)
{
    prCnpj.clear();
    prDataInicial.clear();
    prDataFinal.clear();
}
bool LeitorECD::ArquivoContemI355(const QString &) { return false; }
bool LeitorECD::ArquivoEntregueComCentroCusto(const QString &) { return false; }

} // namespace zorv
