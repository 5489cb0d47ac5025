#pragma once
// The line form of the ECD text file and the counts its closing registers
// carry. Records are turned into ISO-8859-1 lines "|REG|f2|...|fn|" CR LF:
// a character Latin-1 does not hold is mapped (dashes to "-", curly quotes
// to straight ones, the rest to "?"), and control characters and "|" inside
// a value become a blank, so a value can never break its record.
//
// Lines go to the current target: a buffer in memory or a spool file (the
// body of the book, written before the opening term knows the total). The
// counts of each register, each block and the whole file grow as records
// are made, wherever they go; a record may also be counted now and written
// later (the terms whose line totals are known only at the end).

#include "platform/legal/SaidaRegistrosECD.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <utility>
#include <vector>

class QIODevice;

namespace zorv::ecd {

// Appends the value, cleaned and in Latin-1, to the line.
void AcrescentarCampo(QByteArray &linha, QStringView valor);

class EscritorECD : public SaidaRegistrosECD {
public:
    EscritorECD();
    ~EscritorECD() override;

    // Where the next lines go: memory (a buffer of its own) or the device
    // (open for writing; written through in blocks). The device is not owned.
    void SetDestinoMemoria(QByteArray *memoria) { m_memoria = memoria; m_dispositivo = nullptr; }
    void SetDestinoDispositivo(QIODevice *dispositivo) { m_dispositivo = dispositivo; m_memoria = nullptr; }
    // Sends what is buffered for the device; raises ErroExportacaoECD when
    // the device refuses it.
    void Descarregar();

    // SaidaRegistrosECD
    void registro(const QString &reg, const QStringList &campos) override;
    void registroRtf(const QString &reg, const QStringList &camposAntes, const QByteArray &rtf,
                     const QString &marcaFim) override;

    // The hot path of the writer's own records: no list is built.
    void linha(QStringView reg, std::initializer_list<QStringView> campos);
    // Counts a record now and gives its line, to be written later.
    QByteArray reservar(QStringView reg, std::initializer_list<QStringView> campos);
    // Writes bytes prepared earlier (a reserved line, a copied spool).
    void bruto(const QByteArray &bytes);

    qint64 TotalLinhas() const { return m_total; }
    qint64 LinhasBloco(QChar bloco) const;
    // The registers in order of first appearance, with their counts.
    const std::vector<std::pair<QString, qint64>> &Registros() const { return m_registros; }
    qint64 QuantidadeRegistro(const QString &reg) const;

private:
    void contar(QStringView reg);
    void terminar(QByteArray &linha);
    void enviar(const QByteArray &linha);

    QByteArray *m_memoria = nullptr;
    QIODevice *m_dispositivo = nullptr;
    QByteArray m_buffer;
    QByteArray m_linha;
    qint64 m_total = 0;
    qint64 m_blocos[128] = {};
    std::vector<std::pair<QString, qint64>> m_registros;
    QHash<QString, qsizetype> m_indice;
    QString m_ultimoReg;
    qsizetype m_ultimoIndice = -1;
};

// Writes all the bytes to the device, coping with short writes; raises
// ErroExportacaoECD naming the device's error when it refuses them.
void GravarTudo(QIODevice &dispositivo, const char *dados, qint64 tamanho);

} // namespace zorv::ecd
