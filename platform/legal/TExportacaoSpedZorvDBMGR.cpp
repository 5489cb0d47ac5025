#include "platform/legal/TExportacaoSpedZorvDBMGR.h"

#include "platform/db/Connection.h"
#include "platform/legal/NomeArquivoECD.h"

#include <QIODevice>

namespace zorv {

TExportacaoSpedZorvDBMGR::TExportacaoSpedZorvDBMGR(QObject *owner) : TIntegracao_Padrao_MGR(owner) {}

TExportacaoSpedZorvDBMGR::~TExportacaoSpedZorvDBMGR() = default;

QString TExportacaoSpedZorvDBMGR::NomeArquivo(const OpcoesExportacaoECD &op)
{
    static const char formas[] = "GRABSZZ";
    const int i = (op.formaEscrituracao >= 0 && op.formaEscrituracao < 7) ? op.formaEscrituracao : 0;
    return NomeArquivoECD(op.empresa, QChar::fromLatin1(formas[i]), op.dataFim.year(), op.dataFim.month());
}

QString TExportacaoSpedZorvDBMGR::VersaoLeiaute(int ano)
{
    if (ano >= 2020)
        return QStringLiteral("9.00");
    throw ErroExportacaoECD(QStringLiteral("Não há leiaute da ECD para o ano %1.").arg(ano));
}

QString TExportacaoSpedZorvDBMGR::MotivoRecusa(const OpcoesExportacaoECD &, const FonteRegistrosECD *)
{
    return {};
}

qint64 TExportacaoSpedZorvDBMGR::EscreverECD(Connection &, const OpcoesExportacaoECD &, QIODevice &, QStringList *,
                                             FonteRegistrosECD *, const std::function<bool()> &)
{
    throw ErroExportacaoECD(QStringLiteral("Exportação da ECD ainda não disponível."));
}

QString TExportacaoSpedZorvDBMGR::Gerar()
{
    throw ErroExportacaoECD(QStringLiteral("Exportação da ECD ainda não disponível."));
}

void TExportacaoSpedZorvDBMGR::Exporta()
{
    m_arquivoGerado = Gerar();
}

} // namespace zorv
